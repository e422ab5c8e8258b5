/*
 * Shows a report document page by page in a window, prints it and saves it as PDF. install()
 * registers a presenter that either prints a document directly or opens a preview on it. Paging
 * goes through showPage(), which clamps the index and calls refresh(); that updates the controls
 * and hands document, page and zoom to the page view for painting. The document may still gain
 * pages while it is shown: its change callback runs pagesChanged(), and printing, saving and
 * jumping to the end call finish() on the pages first.
 */
#include "printing/ui/ReportPreview.h"

#include "core/ui/WindowBuild.h"
#include "core/Msg.h"
#include "printing/ReportOutput.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Screen pixels per point at zoom 1.
double pixelsPerPoint(const QWidget* w) { return w->logicalDpiX() / 72.0; }

QToolButton* button(QWidget* parent, const char* name, const QString& text, const QString& tip)
{
    auto* b = WindowBuild::named<QToolButton>(parent, QLatin1String(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Tool buttons take focus by Tab alone by default; this lets a click take it too, so it leaves
    // the page box.
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

}  // namespace

// The attribute tells Qt not to erase the background, so paintEvent() must cover the whole widget,
// even with no document.
ReportPageView::ReportPageView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

// The document is borrowed, not owned: it must outlive its use here, which the preview's shared
// pointer ensures. The fields are set before resize() because sizeHint() is computed from them.
void ReportPageView::setPage(const ReportDocument* doc, int page, double zoom)
{
    m_doc = doc;
    m_page = page;
    m_zoom = zoom;
    resize(sizeHint());
    update();
}

QSize ReportPageView::sizeHint() const
{
    if (!m_doc)
        return {100, 100};
    const double s = m_zoom * pixelsPerPoint(this);
    // Rounded up so that no part of a pixel is cut off: at 96 dpi and zoom 1 the factor is 96 / 72
    // = 1.333, and a width of 595 points gives 793.33, so 794 pixels.
    return QSize(qCeil(m_doc->pageSize.width() * s), qCeil(m_doc->pageSize.height() * s));
}

void ReportPageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!m_doc)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double s = m_zoom * pixelsPerPoint(this);
    // Scaling comes first so that the margin is measured in points; the page is then painted in
    // points from the corner inside the margin. lineAt() undoes the same two steps.
    p.scale(s, s);
    p.translate(m_doc->margin, m_doc->margin);
    ReportOutput::paintPage(p, *m_doc, m_page);
}

int ReportPageView::lineAt(const QPoint& pos) const
{
    if (!m_doc || m_page < 0 || m_page >= m_doc->pageCount())
        return -1;
    const double s = m_zoom * pixelsPerPoint(this);
    // Pixels back to points below the margin: at 96 dpi and zoom 1, pixel 96 is 72 points down,
    // and a margin of 36 leaves 36.
    const double y = pos.y() / s - m_doc->margin;
    const QList<ReportLine>& lines = m_doc->pages.at(m_page).lines;
    // The lower edge is excluded, so a point on the border of two touching lines belongs to the
    // second. The horizontal position plays no part.
    for (int i = 0; i < lines.size(); ++i)
        if (y >= lines.at(i).y && y < lines.at(i).y + lines.at(i).height)
            return i;
    return -1;
}

void ReportPageView::mouseDoubleClickEvent(QMouseEvent* e)
{
    const int line = lineAt(e->pos());
    if (line >= 0)
        Q_EMIT lineDoubleClicked(line);
}

ReportPreview::ReportPreview(std::shared_ptr<const ReportDocument> doc, const ReportWindowOptions& options,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), m_doc(std::move(doc)), m_drill(options.drill)
{
    setObjectName(QStringLiteral("ReportPreview"));
    // install() keeps no pointer to the window, so closing must delete it; an instance therefore
    // has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_doc->title);

    cmdFirst = button(this, "cmdFirst", QStringLiteral("|<"), QStringLiteral("First page (Home)"));
    cmdPrevious = button(this, "cmdPrevious", QStringLiteral("<"), QStringLiteral("Previous page (Page Up)"));
    txtPage = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtPage"));
    txtPage->setValidator(new QIntValidator(1, qMax(1, m_doc->pageCount()), txtPage));
    txtPage->setMaximumWidth(60);
    txtPage->setAlignment(Qt::AlignRight);
    txtPage->setProperty("tag", QStringLiteral("NOENTER"));
    lblPageCount = WindowBuild::named<QLabel>(this, QStringLiteral("lblPageCount"));
    cmdNext = button(this, "cmdNext", QStringLiteral(">"), QStringLiteral("Next page (Page Down)"));
    cmdLast = button(this, "cmdLast", QStringLiteral(">|"), QStringLiteral("Last page (End)"));
    cboZoom = WindowBuild::named<QComboBox>(this, QStringLiteral("cboZoom"));
    // The item data is the value setZoom() takes: 0 for the width, -1 for the whole page, else a
    // factor such as 0.75 for 75%.
    cboZoom->addItem(QStringLiteral("Page Width"), 0.0);
    cboZoom->addItem(QStringLiteral("Whole Page"), -1.0);
    for (int z : {50, 75, 100, 125, 150, 200})
        cboZoom->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    cmdPrint = button(this, "cmdPrint", QStringLiteral("&Print..."), QStringLiteral("Print (Ctrl+P)"));
    cmdExport = button(this, "cmdExport", QStringLiteral("Save as P&DF..."), QStringLiteral("Save as PDF"));
    cmdClose = button(this, "cmdClose", QStringLiteral("&Close"), QStringLiteral("Close (Esc)"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(cmdFirst);
    bar->addWidget(cmdPrevious);
    bar->addWidget(txtPage);
    bar->addWidget(lblPageCount);
    bar->addWidget(cmdNext);
    bar->addWidget(cmdLast);
    bar->addSpacing(12);
    bar->addWidget(cboZoom);
    bar->addSpacing(12);
    bar->addWidget(cmdPrint);
    bar->addWidget(cmdExport);
    bar->addStretch(1);
    bar->addWidget(cmdClose);

    picPage = new ReportPageView;
    picPage->setObjectName(QStringLiteral("picPage"));
    connect(picPage, &ReportPageView::lineDoubleClicked, this, &ReportPreview::drillLine);
    scrPage = WindowBuild::named<QScrollArea>(this, QStringLiteral("scrPage"));
    scrPage->setBackgroundRole(QPalette::Dark);
    scrPage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The scroll area takes ownership of the page view, which was created without a parent.
    scrPage->setWidget(picPage);
    scrPage->viewport()->installEventFilter(this);

    auto* root = new QVBoxLayout(this);
    root->addLayout(bar);
    root->addWidget(scrPage, 1);

    for (QWidget* w :
         {static_cast<QWidget*>(cmdFirst), static_cast<QWidget*>(cmdPrevious), static_cast<QWidget*>(txtPage),
          static_cast<QWidget*>(lblPageCount), static_cast<QWidget*>(cmdNext), static_cast<QWidget*>(cmdLast)})
        w->setVisible(options.showNavigation);
    cboZoom->setVisible(options.showZoom);
    cmdPrint->setVisible(options.showPrint);
    cmdExport->setVisible(options.showExport);
    cmdClose->setVisible(options.showClose);

    connect(cmdFirst, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(cmdPrevious, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(cmdNext, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(cmdLast, &QToolButton::clicked, this, &ReportPreview::showLastPage);
    // The box counts from 1, so 3 opens index 2. The signal comes only for text the validator
    // accepts.
    connect(txtPage, &QLineEdit::returnPressed, this, [this] { showPage(txtPage->text().toInt() - 1); });
    connect(cboZoom, &QComboBox::activated, this, [this](int i) { setZoom(cboZoom->itemData(i).toDouble()); });
    connect(cmdPrint, &QToolButton::clicked, this, [this] { printDocument(*m_doc, this); });
    // A report still read grows under the window: the count and buttons follow.
    QPointer<ReportPreview> self(this);
    // The document is shared and may outlive the window; the QPointer turns null on deletion and
    // makes a late callback harmless.
    m_doc->pages.onChange([self] {
        if (self)
            self->pagesChanged();
    });
    connect(cmdExport, &QToolButton::clicked, this, &ReportPreview::exportPdf);
    connect(cmdClose, &QToolButton::clicked, this, &QWidget::close);

    auto key = [this](const QKeySequence& k, auto fn) {
        auto* s = new QShortcut(k, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, fn);
    };
    // The paging keys and Esc stay bound even when the options hide their buttons; the print key
    // follows its option.
    key(QKeySequence(Qt::Key_PageDown), [this] { showPage(m_page + 1); });
    key(QKeySequence(Qt::Key_PageUp), [this] { showPage(m_page - 1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { showPage(0); });
    key(QKeySequence(Qt::CTRL | Qt::Key_End), [this] { showLastPage(); });
    key(QKeySequence(Qt::Key_Escape), [this] { close(); });
    if (options.showPrint)
        key(QKeySequence::Print, [this] { printDocument(*m_doc, this); });

    resize(900, 700);
    // The viewport may not have its final size yet; the resize filter fits the page again later.
    refresh();
}

void ReportPreview::drillLine(int line)
{
    // The line index refers to the page on show. With no pages m_page is 0 and equals the count,
    // so the check stops at() from going out of range.
    if (!m_drill || m_page >= m_doc->pageCount())
        return;
    const ReportLine& l = m_doc->pages.at(m_page).lines.at(line);
    if (l.kind == ReportLine::Kind::Detail && !l.drill.isNull())
        m_drill(l.drill);
}

void ReportPreview::showLastPage()
{
    // The count is final only after finish(); taken earlier, it would lead to the last page known
    // so far.
    m_doc->pages.finish();
    showPage(m_doc->pageCount() - 1);
}

void ReportPreview::pagesChanged()
{
    const int pages = m_doc->pageCount();
    // The cast relies on the constructor having given txtPage a QIntValidator. The top never falls
    // below 1, even with no pages.
    static_cast<QIntValidator*>(const_cast<QValidator*>(txtPage->validator()))->setTop(qMax(1, pages));
    lblPageCount->setText(m_doc->pages.isWhole() ? QStringLiteral("of %1").arg(pages)
                                                 : QStringLiteral("of %1+").arg(pages));
    cmdNext->setEnabled(m_page + 1 < pages);
    // While pages are still being read, Last stays on at the end of those known: on the fifth of
    // five, Next is off but Last can finish the reading.
    cmdLast->setEnabled(m_page + 1 < pages || !m_doc->pages.isWhole());
    // Pages shown before the count was known are made again with it.
    picPage->update();
}

void ReportPreview::install()
{
    ReportRequest::setPresenter([](std::shared_ptr<const ReportDocument> doc, const ReportRequest& request) {
        if (request.destination() == ReportRequest::Destination::Printer) {
            printDocument(*doc, QApplication::activeWindow());
            return;
        }
        auto* w = new ReportPreview(std::move(doc), request.windowOptions());
        // Opened from a modal dialog, the preview must take the input itself.
        if (QApplication::activeModalWidget())
            w->setWindowModality(Qt::ApplicationModal);
        if (request.windowOptions().maximised)
            w->showMaximized();
        else
            w->show();
        w->activateWindow();
        // With the focus on the scroll area, the arrow keys scroll the page at once.
        w->scrPage->setFocus();
    });
}

bool ReportPreview::printDocument(const ReportDocument& doc, QWidget* parent)
{
    // The dialog's limits and the default range below both need the full page count.
    doc.pages.finish();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ReportOutput::pageLayout(doc));
    printer.setDocName(doc.title);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, qMax(1, doc.pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    int first = 0, last = doc.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange) {
        // The dialog counts pages from 1 and paintPages() gets indexes from 0: pages 2 to 4 become
        // 1 to 3.
        first = printer.fromPage() - 1;
        last = printer.toPage() - 1;
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        // Only a preview has a current page; with another parent the range stays the whole
        // document.
        if (auto* preview = qobject_cast<ReportPreview*>(parent))
            first = last = preview->currentPage();
    }
    if (!ReportOutput::paintPages(printer, doc, first, last)) {
        Msg::error(QStringLiteral("(Printing) The printer could not be opened."),
                   QStringLiteral("Information message"));
        return false;
    }
    return true;
}

void ReportPreview::showPage(int page)
{
    // With ten pages, 12 becomes 9 and -1 becomes 0; with none, the inner qMax keeps the index at
    // 0.
    m_page = qBound(0, page, qMax(0, m_doc->pageCount() - 1));
    refresh();
}

void ReportPreview::setZoom(double zoom)
{
    m_zoom = zoom;
    const int i = cboZoom->findData(zoom);
    // A factor not in the list, such as 0.9, applies but leaves the box as it was. Setting the
    // index does not emit activated, so this method is not called again.
    if (i >= 0)
        cboZoom->setCurrentIndex(i);
    refresh();
}

bool ReportPreview::savePdf(const QString& fileName)
{
    m_doc->pages.finish();
    try {
        ReportOutput::writePdf(*m_doc, fileName);
        return true;
    } catch (const ReportError& e) {
        Msg::error(e.printingText(), QStringLiteral("Information message"));
    }
    return false;
}

void ReportPreview::exportPdf()
{
    const QString name = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save as PDF"), m_doc->name + QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"));
    // An empty name means the dialog was cancelled. The suffix is added only where missing:
    // "sales" becomes "sales.pdf", "SALES.PDF" stays.
    if (!name.isEmpty())
        savePdf(name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".pdf"));
}

double ReportPreview::effectiveZoom() const
{
    if (m_zoom > 0)
        return m_zoom;
    const double ppp = pixelsPerPoint(this);
    const QSize view = scrPage->viewport()->size();
    // A page 612 points wide is 816 pixels at 96 dpi, so a viewport of 820 gives 816 / 816 = 1.0.
    // If it is 792 points high (1056 pixels) in a viewport of 532, the height gives 528 / 1056 =
    // 0.5, and the whole page takes the smaller.
    const double byWidth = (view.width() - 4) / (m_doc->pageSize.width() * ppp);
    if (m_zoom == 0)
        return qMax(0.1, byWidth);
    const double byHeight = (view.height() - 4) / (m_doc->pageSize.height() * ppp);
    // The floor keeps the scale positive in a tiny viewport; lineAt() divides by it.
    return qMax(0.1, qMin(byWidth, byHeight));
}

void ReportPreview::refresh()
{
    txtPage->setText(QString::number(m_page + 1));
    cmdFirst->setEnabled(m_page > 0);
    cmdPrevious->setEnabled(m_page > 0);
    pagesChanged();
    picPage->setPage(m_doc.get(), m_page, effectiveZoom());
    // Each page or zoom change starts at the top. pagesChanged() leaves the scroll position alone,
    // so a growing report does not move the page being read.
    scrPage->verticalScrollBar()->setValue(0);
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* e)
{
    // The fitting zooms follow the space the page has.
    if (watched == scrPage->viewport() && e->type() == QEvent::Resize && m_zoom <= 0 && !m_fitting) {
        // setPage() resizes the view, which can show or hide a scroll bar and so resize the
        // viewport again; the flag stops that nested event from fitting once more.
        m_fitting = true;
        picPage->setPage(m_doc.get(), m_page, effectiveZoom());
        m_fitting = false;
    }
    return QWidget::eventFilter(watched, e);
}
