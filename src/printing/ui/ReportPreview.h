// The report preview window: one page at a time at the chosen zoom, paging,
// printing through the printer dialog and saving as PDF. install() makes it
// the destination of every report run to the screen or the printer.
#pragma once

#include "printing/ReportDocument.h"
#include "printing/ReportRequest.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;

class ReportPageView : public QWidget {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget* parent = nullptr);
    void setPage(const ReportDocument* doc, int page, double zoom);
    QSize sizeHint() const override;
    // The line of the page under a point of the view; -1 for none.
    int lineAt(const QPoint& pos) const;

Q_SIGNALS:
    void lineDoubleClicked(int line);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    const ReportDocument* m_doc = nullptr;
    int m_page = 0;
    double m_zoom = 1.0;
};

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    ReportPreview(std::shared_ptr<const ReportDocument> doc, const ReportWindowOptions& options,
                  QWidget* parent = nullptr);

    // Sends report runs to the screen and the printer through this window
    // and the printer dialog. Call once at start-up.
    static void install();
    // Printer dialog, then the chosen pages; false when cancelled or failed.
    static bool printDocument(const ReportDocument& doc, QWidget* parent);

    const ReportDocument& document() const { return *m_doc; }
    int currentPage() const { return m_page; }  // 0-based
    double zoom() const { return m_zoom; }
    void showPage(int page);
    // The last page, once a report still read is whole.
    void showLastPage();
    // Zoom as a factor (1.0 = 100%); 0 fits the page width, -1 the whole page.
    void setZoom(double zoom);
    bool savePdf(const QString& fileName);

    QToolButton* cmdFirst = nullptr;
    QToolButton* cmdPrevious = nullptr;
    QLineEdit* txtPage = nullptr;
    QLabel* lblPageCount = nullptr;
    QToolButton* cmdNext = nullptr;
    QToolButton* cmdLast = nullptr;
    QComboBox* cboZoom = nullptr;
    QToolButton* cmdPrint = nullptr;
    QToolButton* cmdExport = nullptr;
    QToolButton* cmdClose = nullptr;
    QScrollArea* scrPage = nullptr;
    ReportPageView* picPage = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void refresh();
    void pagesChanged();
    double effectiveZoom() const;
    void exportPdf();
    void drillLine(int line);

    std::shared_ptr<const ReportDocument> m_doc;
    std::function<void(const QVariant&)> m_drill;
    int m_page = 0;
    double m_zoom = 0;  // 0 page width, -1 whole page, else factor
    bool m_fitting = false;
};
