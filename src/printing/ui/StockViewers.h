// "Report View" dialogs of the stock documents and the stock log: screen,
// printer or file, then Ok runs the report of the document's kind (the
// opener's request, read at Ok, so the last opener decides).
#pragma once

#include "core/ui/WindowRegistry.h"
#include "printing/StockReports.h"
#include "printing/ui/OutputDialog.h"

// The document of a viewer opened by name: the SF1Id in the request's
// "lngTemp" (0 when absent) of the request's kind.
StockReports::Document StockDocumentOf(const OpenRequest& req);

// A stock document viewer: its caption follows the document kind each time
// it is shown or activated, whatever caption the opener gave it.
class StockDocViewer : public OutputDialog {
    Q_OBJECT
public:
    void cmdOk_Click() override;

    // The document to print; the adjustment window that opens the viewer
    // passes the SF1Id it last saved.
    StockReports::Document document;

protected:
    // Named "RptPhrmStock" with batches, else "RptStock".
    StockDocViewer(AppState& st, QWidget* parent, StockReports::Viewer viewer, StockReports::Document doc);
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    int kind() const;
    void setKindCaption();
    StockReports::Viewer m_viewer;
};

// The viewer of one kind, under the name its openers know it by.
template <StockReports::Viewer viewer>
class StockDocViewerOf : public StockDocViewer {
public:
    explicit StockDocViewerOf(AppState& st, StockReports::Document doc = {}, QWidget* parent = nullptr)
        : StockDocViewer(st, parent, viewer, doc)
    {
    }
    StockDocViewerOf(AppState& st, const OpenRequest& req, QWidget* parent = nullptr)
        : StockDocViewer(st, parent, viewer, StockDocumentOf(req))
    {
    }
};

// Opening stock (99) and the adjustments with batches: excess (101) and
// shortage (100).
using RptPhrmStock = StockDocViewerOf<StockReports::Viewer::Batches>;
// The adjustments without batches: excess (83) and shortage (82).
using RptStock = StockDocViewerOf<StockReports::Viewer::Plain>;

// The stock log of the open company (Utilities, "Stock Log").
class RptStkLog : public OutputDialog {
    Q_OBJECT
public:
    explicit RptStkLog(AppState& st, QWidget* parent = nullptr);
    void cmdOk_Click() override;
};
