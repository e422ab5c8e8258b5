// The document frame of the trade windows (sales, purchase and the windows
// on their design): the documents of the kind are read from the trade
// document tables, and the search is the trade document search.
#pragma once

#include "core/ui/DocWindow.h"

class TradeDocWindow : public DocWindow {
    Q_OBJECT
public:
    TradeDocWindow(AppState& st, DocFrame::State& frame, Texts texts, QWidget* parent = nullptr);

protected:
    QList<DocFrame::SeriesRow> readSeries(const QString& prefix) override;
    long long readNextNo(const QString& prefix) override;
    long long readFind(const QString& prefix, long long no) override;
    DocFrame::Number readNumber(long long id) override;
};
