// "Search Product": finds products by name or by code with a pattern (plain
// text a prefix, "*text" anywhere, "?" for each character skipped); Ok gives
// the chosen product in `picked`, Cancel 0.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>

class ProductListModel;

class frmSrchPrd : public QDialog {
    Q_OBJECT
public:
    explicit frmSrchPrd(AppState& st, QWidget* parent = nullptr);

    QRadioButton* optName = nullptr;
    QRadioButton* optCode = nullptr;
    QLineEdit* txtPrdName = nullptr;
    QLineEdit* txtPrdCode = nullptr;
    QLabel* lblHelp = nullptr;
    QTableView* lvwPrd = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Searches with the text of the chosen box; false when the pattern is refused.
    bool Search();
    void cmdOk_Click();
    void cmdCancel_Click();
    ProductListModel* model() const { return m_model; }
    long long picked = 0;  // the product chosen with Ok; 0 after Cancel

    // What a typed key does to a pattern box: false when the key is dropped.
    static bool AcceptKey(const QString& text, int cursor, QChar key);

    inline static const QString MsgBadPattern = QStringLiteral("Selection Criteria string is not correct.");

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* activeBox() const;
    void optionChanged();

    AppState& m_st;
    ProductListModel* m_model = nullptr;
    QString m_searched;
};
