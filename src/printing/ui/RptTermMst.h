// Print dialog of the term list, and of the user list when the user master
// opens it under the caption "User Master Report": screen, printer or file,
// then Ok.
#pragma once

#include "printing/ui/OutputDialog.h"

class RptTermMst : public OutputDialog {
    Q_OBJECT
public:
    explicit RptTermMst(AppState& st, QWidget* parent = nullptr);

    void cmdOk_Click() override;
    // "RptUserMst" when opened by the user list, else "RptTermMst".
    QString listName() const;
};
