// What the save of a batch document with a footer takes: its header, the
// footer boxes as saved, its options and lines (without the empty entry row),
// and the probe a test stops the save with at one of its steps.
#pragma once

#include "trade/TradeFooter.h"
#include "trade/TradeLine.h"

#include <QList>
#include <functional>

namespace TradeDoc {

template <class Header, class Options, class Probe>
struct DocInput {
    Header header;
    TradeFooter::Saved footer;
    Options options;
    QList<TradeLine> lines;
    std::function<void(Probe)> probe;
};

}  // namespace TradeDoc
