// The sales area and the salesman of a sales bill's header: their lists, the
// checks on leaving them (the id found, or 0, kept before the check decides)
// and a saved bill's shown. The main sales window and the older pharmacy
// window have the same three fields.
#pragma once

#include "core/AppState.h"
#include "core/DocFrame.h"

#include <functional>

class QComboBox;
class QLineEdit;

class AreaSalesman {
public:
    AreaSalesman(AppState& st, DocFrame::Ids& ids, QString errorTitle) : m_st(st), m_ids(ids), m_title(errorTitle) {}

    QComboBox* CboArea = nullptr;
    QLineEdit* TxtSalCode = nullptr;
    QComboBox* CboSalName = nullptr;

    // The company's areas and salesmen (accounts of group 23).
    void fill();
    // false keeps the focus in the field.
    bool areaLeft();
    bool nameLeft();
    bool codeLeft();
    // A saved bill's area and salesman; a missing master row shows no name.
    void show(long long areaId, long long salesmanId);

private:
    // The entry's id read under the window's title and kept; false on a
    // failed read, or when none is found (told so with notFound).
    bool found(const std::function<long long()>& read, long long& kept, const QString& notFound);

    AppState& m_st;
    DocFrame::Ids& m_ids;
    QString m_title;
};
