/*
 * Declares the one call that registers the exchange windows.
 */
#pragma once

namespace ExchangeWindows {
void registerAll();
}
