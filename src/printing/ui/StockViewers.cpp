/*
 * Lets the user choose where a stock report goes, then builds and runs it through the shared
 * request Cr. In both dialogs, Ok settles the destination first and stops there if that fails, and
 * after that StockReports sets up the request and runs it. The document viewer works out its kind
 * from the public document member on each use, so caption and printout follow a document replaced
 * while the dialog is open.
 */
#include "printing/ui/StockViewers.h"

#include <QEvent>

namespace {
const QString kTitle = QStringLiteral("Report View");
const QSize kSize(331, 190);
}  // namespace

StockDocViewer::StockDocViewer(AppState& st, QWidget* parent, StockReports::Viewer viewer, StockReports::Document doc)
    : OutputDialog(st, parent,
                   viewer == StockReports::Viewer::Batches ? QStringLiteral("RptPhrmStock")
                                                           : QStringLiteral("RptStock"),
                   kTitle, kSize),
      document(doc), m_viewer(viewer)
{
}

int StockDocViewer::kind() const { return document.docId; }

void StockDocViewer::setKindCaption()
{
    const QString caption = StockReports::captionOf(m_viewer, kind());
    // A kind without a caption leaves the title already on the window.
    if (!caption.isEmpty())
        setWindowTitle(caption);
}

void StockDocViewer::showEvent(QShowEvent* e)
{
    setKindCaption();
    OutputDialog::showEvent(e);
}

void StockDocViewer::changeEvent(QEvent* e)
{
    // ActivationChange also arrives when the window loses activation, so the second test limits
    // the update to gaining it.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        setKindCaption();
    OutputDialog::changeEvent(e);
}

void StockDocViewer::cmdOk_Click()
{
    if (!fraOutPut->prepare(Cr))
        return;
    StockReports::setUpDocument(Cr, m_st, m_viewer, kind(), document);
    StockReports::run(Cr, m_viewer);
}

StockReports::Document StockDocumentOf(const OpenRequest& req)
{
    return {req.args.value(QStringLiteral("lngTemp")).toLongLong(), req.docId};
}

RptStkLog::RptStkLog(AppState& st, QWidget* parent)
    : OutputDialog(st, parent, QStringLiteral("RptStkLog"), kTitle, kSize)
{
}

void RptStkLog::cmdOk_Click()
{
    // The log keeps the preview's own buttons: only maximised.
    Cr.reset();
    Cr.setWindowState(ReportRequest::Maximised);
    if (!ReportOutputChoice::setDestination(Cr, optPrinter, optFile, txtFileName))
        return;
    StockReports::setUpLog(Cr, m_st);
    StockReports::run(Cr, StockReports::Viewer::Log);
}
