// Speed and months of the expiring-stock ticker of the sales and counter
// windows. Ok gives them in chosen, for the calling window to take.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>
#include <optional>

class FrmScrollSet : public QDialog {
    Q_OBJECT
public:
    explicit FrmScrollSet(AppState& st, QWidget* parent = nullptr);

    struct Ticker {
        int speed = 0;      // iSpeed
        int expMonths = 0;  // iExpMnth
    };
    std::optional<Ticker> chosen;  // set by Ok; none after Cancel

    QLineEdit* TxtNoMnth = nullptr;
    QRadioButton* OptSlow = nullptr;
    QRadioButton* OptMedium = nullptr;
    QRadioButton* OptFast = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void ok();
};
