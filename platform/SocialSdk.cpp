/*
 * Holds the one shared sign-in instance as a plain, non-owning pointer.
 */
#include "platform/SocialSdk.h"

namespace platform {
namespace {
SocialSdk* instance = nullptr;
}

SocialSdk* SocialSdk::Instance() { return instance; }
void SocialSdk::SetInstance(SocialSdk* sdk) { instance = sdk; }

}  // namespace platform
