// The stock adjustment window: excess and shortage of stock, with or without
// batches (FrmShortStkPhrm, FrmExcsStkPhrm, FrmShortStk, FrmExcsStk), one
// window on the document frame whose kind row gives its direction, columns,
// unit list, close question and print viewer.
#pragma once

#include "core/AppState.h"
#include "core/ui/EntryGridModel.h"
#include "inventory/StockAdjust.h"
#include "masters/ui/LookupParents.h"
#include "inventory/ui/StockDocWindow.h"

#include <functional>

struct OpenRequest;
class QComboBox;

class FrmStockAdjust : public StockDocWindow, public StkDocParent {
    Q_OBJECT
public:
    FrmStockAdjust(AppState& st, const StockAdjust::Kind& kind, const OpenRequest& req, QWidget* parent = nullptr);
    ~FrmStockAdjust() override;

    // The grid's columns by number (the kind's layout).
    struct Layout {
        int code = 1, name = 2, batch = -1, expiry = -1, qty = 3, unit = 4, rate = 5, amount = 6, prdId = 7, unitId = 8,
            prdEntId = -1, count = 9;
    };

    struct State : DocFrame::State {
        QList<TradeLine> lines;  // the last is the empty entry row
        StockAdjust::Loaded shown;
        bool blnEditCommitted = false;
    };
    State state;
    const StockAdjust::Kind& kind;
    const Layout cols;
    long long lngTemp = 0;  // the document last loaded or saved: the one printed

    void CmdEdit_Click();
    void CmdDelete_Click();
    void CmdPrint_Click();
    bool SaveDoc();
    void CmdsavePrint_Click();
    void cmdClose_Click();

    // The unit list: cmbUnit (every unit) with batches, CboUnit1 (the product's units) without.
    QComboBox* unitList() const { return CboUnit1; }

protected:
    int docKind() const override { return kind.docId; }
    int partyAddKind() const override { return 0; }
    QList<DocFrame::SeriesRow> readSeries(const QString& prefix) override;
    long long readNextNo(const QString& prefix) override;
    long long readFind(const QString& prefix, long long no) override;
    DocFrame::Number readNumber(long long id) override;
    void clearDoc() override;
    void setDefaults() override;
    bool showDocument(long long id, const QString& label) override { return showDoc(id, label); }

    void lineKey(int row, int col, int key) override;
    void txtGrid_Enter() override;
    void DTPFgDate_Enter() override;
    bool checkGridRow(int row) override;
    bool numberColumn(int col) const override;
    bool editorKeyed() const override { return state.blnEditCommitted; }
    void listEditor_Enter(QComboBox* list) override;
    void productByName() override;
    bool lineHasProduct(int row) const override;
    void removeLine(int row) override;
    bool fieldKey(QObject* field, QKeyEvent* ke) override;
    bool validCell(int row, int col, const QString& text) override;
    int lineCount() const override { return int(state.lines.size()); }

private:
    void build();
    void populateLists();
    void setLines(QList<TradeLine> lines);
    bool showDoc(long long id, const QString& label);
    void moveRight();
    void fillLine(int row, long long prdId);

    EntryGridModel<TradeLine>* m_grid = nullptr;
};
