/*
 * Carries one called ball by value; the const member cannot be reassigned.
 */
#pragma once
#include "client/core/rules/models/BingoBall.h"

namespace Tarsel::Code::Infrastructure::Events::Args {

struct BingoBallGeneratedEventArgs {
    const Models::BingoBall Ball;
};

}  // namespace Tarsel::Code::Infrastructure::Events::Args
