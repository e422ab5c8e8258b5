// The profit and loss window (RptPNL) and the balance sheet window (RptBS):
// the period or date, the cost centre, the opening and closing stock values
// (typed or worked out from the stock), detail, and the destination: the
// screens FrmPNL and FrmBS, the text prints "PNL.txt" and "BS.txt", the
// report preview or a text file.
#pragma once

#include "accounts/FinalAccounts.h"
#include "accounts/ui/FinalAccountsOutput.h"
#include "core/ui/WidgetsFwd.h"

#include <QPointer>

// What both windows share: the cost centre, the stock boxes and their
// calculation, detail, the output and the run of PLStd.
class FinalStatementWindow : public FinalAccountsWindow {
    Q_OBJECT
public:
    ~FinalStatementWindow() override;

    void cmdCal_Click();
    // The stock values as the boxes hold them.
    FinalAccounts::StockValues stockValues() const;

    long long lngPLStdId = 0;
    QPointer<QWidget> screen;  // the statement shown last

    QComboBox* cboCost = nullptr;
    QLineEdit* TxtOpStk = nullptr;
    QLineEdit* TxtClStk = nullptr;
    QPushButton* cmdCal = nullptr;
    QCheckBox* chkDet = nullptr;
    QLabel* picMsg = nullptr;

protected:
    FinalStatementWindow(AppState& st, const QString& name, const QString& title, const QString& printerCaption,
                         QWidget* parent);
    // Lays the window out with its date fields first.
    void layOut(const QList<QPair<QString, QWidget*>>& dates);
    void closeEvent(QCloseEvent* e) override;
    // Writes the rows as the window's new run; false after a failure (shown).
    bool writeRun(const QList<FinalAccounts::PLRow>& rows);
    // The text print to its file and port, or the report file, by the
    // chosen destination; the screen is the caller's.
    void print(const QString& textFile, const QString& text, const QString& reportFile, const QList<QString>& formulas);
    // Shows each step's text in picMsg as the build reaches it; the last
    // stays shown.
    std::function<void(const QString&)> stepShower();
    // The stock value of the date as "C&alculate Stock Values" takes it.
    double stockValue(const QDate& date, int unitKind, const QString& kind);
    // The statement's screen (FrmPNL or FrmBS) of the run, headed by what it
    // shows, the date and the cost centre.
    template <class Screen>
    void showStatement(const QString& what, long long costId);

    QVBoxLayout* m_root = nullptr;
};

class RptPNL : public FinalStatementWindow {
    Q_OBJECT
public:
    explicit RptPNL(AppState& st, QWidget* parent = nullptr);

    void cmdOk_Click();
    void calculateStock();
};

class RptBS : public FinalStatementWindow {
    Q_OBJECT
public:
    explicit RptBS(AppState& st, QWidget* parent = nullptr);

    void cmdOk_Click();
    void calculateStock();

    QLineEdit* txtHidPNL = nullptr;
};
