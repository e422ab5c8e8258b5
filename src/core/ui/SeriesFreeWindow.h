// A window on the document frame that keeps no series of its own (opening
// stock, opening balances, group rates): it stands on the frame for its grid,
// the editors over its cells and their keys; the number bar's reads and
// hooks are empty.
#pragma once

#include "core/ui/DocWindow.h"

class SeriesFreeWindow : public DocWindow {
    Q_OBJECT
public:
    using DocWindow::DocWindow;

protected:
    int docKind() const override { return 0; }
    QList<DocFrame::SeriesRow> readSeries(const QString& /*prefix*/) override { return {}; }
    long long readNextNo(const QString& /*prefix*/) override { return 0; }
    long long readFind(const QString& /*prefix*/, long long /*no*/) override { return 0; }
    DocFrame::Number readNumber(long long /*id*/) override { return {}; }
    void clearDoc() override {}
    void setDefaults() override {}
    void enterNew() override {}
};
