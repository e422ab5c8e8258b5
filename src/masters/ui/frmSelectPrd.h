// Product picker of the by-name line entry: the products whose name contains
// the typed text, in name order (the first 30 while the text is shorter
// than 4 characters). Enter writes the chosen product into the caller's
// members; Esc writes 0 and empty texts.
#pragma once

#include "core/AppState.h"
#include "masters/ui/LookupParents.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>

class ProductListModel;

class frmSelectPrd : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectPrd(AppState& st, QWidget* parent = nullptr);

    PrdSelParent* frmParent = nullptr;
    QLineEdit* txtPrdSel = nullptr;
    QTableView* lvwPrdSel = nullptr;

    // Refills the list from the search text; the first entry becomes the choice.
    void RefreshList();
    // Writes the choice (or the typed text when there is none) and closes.
    void ChooseProduct();
    ProductListModel* model() const { return m_model; }
    // With the keys typed on the opening window while it opens.
    int exec() override;

    // Below this many characters only the first entries are listed.
    static constexpr int kShortText = 4;
    static constexpr int kShortLimit = 30;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppState& m_st;
    ProductListModel* m_model = nullptr;
};
