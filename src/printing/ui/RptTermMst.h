// Print dialog of the term list, and of the user list when the user master
// asks for it (kind KindUsers) under the caption "User Master Report":
// screen, printer or file, then Ok.
#pragma once

#include "core/ui/WindowRegistry.h"
#include "printing/ui/OutputDialog.h"

class RptTermMst : public OutputDialog {
    Q_OBJECT
public:
    static constexpr int KindUsers = 3;  // the request's kind that lists the users
    explicit RptTermMst(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);

    void cmdOk_Click() override;
    // "RptUserMst" when opened for the users, else "RptTermMst".
    QString listName() const;

private:
    bool m_users = false;
};
