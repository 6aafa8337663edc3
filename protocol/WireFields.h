#pragma once
// Each record lists its members once; reading and writing both walk that one list, so the two
// directions cannot drift apart. The member's C++ name is its wire name.
//
//   struct PacketUserItemInfo {
//       int item_idx = 0;
//       int count = 0;
//       WIRE_FIELDS(item_idx, count)
//   };
//
// A record derived from another lists its base first: WIRE_FIELDS_OF(ReqPacketBase, mid).

#define WIRE_PARENS ()
#define WIRE_EXPAND(...) WIRE_EXPAND4(WIRE_EXPAND4(WIRE_EXPAND4(WIRE_EXPAND4(__VA_ARGS__))))
#define WIRE_EXPAND4(...) WIRE_EXPAND3(WIRE_EXPAND3(WIRE_EXPAND3(WIRE_EXPAND3(__VA_ARGS__))))
#define WIRE_EXPAND3(...) WIRE_EXPAND2(WIRE_EXPAND2(WIRE_EXPAND2(WIRE_EXPAND2(__VA_ARGS__))))
#define WIRE_EXPAND2(...) __VA_ARGS__
#define WIRE_FOR_EACH(macro, ...) __VA_OPT__(WIRE_EXPAND(WIRE_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define WIRE_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(WIRE_FOR_EACH_AGAIN WIRE_PARENS(macro, __VA_ARGS__))
#define WIRE_FOR_EACH_AGAIN() WIRE_FOR_EACH_STEP
#define WIRE_VISIT(member) visit(#member, self.member);

#define WIRE_FIELDS(...)                                  \
    template <class Self, class Visitor>                  \
    static void VisitFields(Self& self, Visitor& visit) { \
        WIRE_FOR_EACH(WIRE_VISIT, __VA_ARGS__)            \
    }

#define WIRE_FIELDS_OF(Base, ...)                         \
    template <class Self, class Visitor>                  \
    static void VisitFields(Self& self, Visitor& visit) { \
        Base::VisitFields(self, visit);                   \
        WIRE_FOR_EACH(WIRE_VISIT, __VA_ARGS__)            \
    }
