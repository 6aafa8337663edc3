#pragma once
#include "client/ui/Popup.h"

// A popup with no behaviour of its own, for trying the framework.
class PopupTest final : public Popup {};
