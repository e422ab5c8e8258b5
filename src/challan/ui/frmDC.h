// The general delivery challan window (kind 10, goods without batches): it
// numbers, finds, browses, shows, edits, saves, deletes and prints challans
// on the document frame. One class for both forms: with one godown for the
// challan (frmDC) and with a godown per line (frmDCDG), told apart by their
// row of the kind table.
#pragma once

#include "core/AppState.h"
#include "core/ui/EntryGridModel.h"
#include "challan/ChallanDoc.h"
#include "trade/TradeLine.h"
#include "challan/ui/ChallanWindow.h"

#include <functional>

struct OpenRequest;
class QComboBox;
class QLabel;
class QLineEdit;

class frmDC : public ChallanWindow {
    Q_OBJECT
public:
    // The row of the kind table: the window's name, whether each line names
    // its godown, and its grid's columns.
    struct Kind {
        const char* name;
        bool godownPerLine;
        QList<Column> columns;
    };
    static const Kind& General();
    static const Kind& GodownPerLine();

    frmDC(AppState& st, const OpenRequest& req, QWidget* parent = nullptr, const Kind& kind = General());

    const Kind& kind;

    void ResetDoc() override;
    void DisplayDoc(const ChallanDoc::Loaded& d);
    void CmdEdit_Click();
    void CmdDelete_Click();
    void cmdPrint_Click();
    void CalcTotals();
    ChallanDoc::Input saveInput() const override;

    // The discount box typed last: -1 none, 0 the rate, 1 the value.
    int discDriver = -1;

    // --- controls of its own
    QLabel* LblGross = nullptr;
    QLineEdit* txtDiscRate = nullptr;
    QLineEdit* TxtDiscVal = nullptr;
    QLineEdit* TxtRound = nullptr;
    QLabel* LblNet = nullptr;
    QComboBox* CboPrd = nullptr;   // the product list over the name column
    QComboBox* GdnList = nullptr;  // the godown list over a line's godown column (CboGdn of frmDCDG)

protected:
    const QList<Column>& gridColumns() const override { return kind.columns; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Fg_KeyPress(int key) override;
    void txtGrid_Enter() override;
    bool numberColumn(int column) const override;
    bool checkGridRow(int row) override;
    bool listEditorEvent(QObject* watched, QEvent* event) override;
    void linesChanged() override { CalcTotals(); }

private:
    void build();
    bool showDocument(long long id, const QString& label) override;
    void checkFocus(const ChallanDoc::CheckResult& c) override;
    long long lineGodown(const TradeLine& l) const;

    int docKind() const override { return ChallanDoc::KindGeneral; }
    void setDefaults() override { ResetDoc(); }
    bool showSearched(long long id) override { return showDocument(id, QStringLiteral("Searching ")); }
    void enterNew() override;
    void beforeSearch() override { putNumberBack(QStringLiteral("Validating ")); }
    int partyAddKind() const override { return 4; }

    bool validCell(int column, const QString& text);
    bool productByCode(int row, const QString& text);
    bool productByName(int row, const QString& text, bool moveOn);
    void fillLine(int row, long long prdId, const QString& code);
    void openList(QComboBox* list, int row, int key);
    void unitChosen(int row);
    void godownChosen(int row);
    void discountTyped(QLineEdit* box, bool leaving);

    double m_seenRate = -1, m_seenVal = -1;
};
