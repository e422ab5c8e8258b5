/*
 * Reads the customisation rows of one document kind over the settings connection. The join takes
 * company and document kind from FormDef1 and the controls from FormDef2.
 */
#include "core/LXUtil01.h"

#include <QSqlQuery>

namespace LXUtil01 {

QList<FormCustomRow> FormCustomisation(AppState& st, int docId)
{
    QList<FormCustomRow> out;
    // Without a settings connection the caller gets an empty list, not an error.
    if (!st.gcnSet)
        return out;
    QSqlQuery q = st.gcnSet->exec(
        QStringLiteral("Select FormDef2.CtrlType, FormDef2.CtrlName, FormDef2.CtrlName2, FormDef2.CtrlLblname, "
                       "FormDef2.CtrlCaption, FormDef2.Required from FormDef1, FormDef2 where FormDef1.FormDef1Id = "
                       "FormDef2.FormDef1Id and FormDef1.NewId = ? and FormDef1.DocId = ? order by "
                       "FormDef2.CtrlType, FormDef2.FormDef2Id"),
        {st.gintNewId, docId}, QStringLiteral("Form customisation"));
    // The type and the three names are trimmed, the caption keeps its blanks, and a null Required
    // becomes 0.
    while (q.next())
        out.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                    q.value(3).toString().trimmed(), q.value(4).toString(), q.value(5).toInt()});
    return out;
}

}  // namespace LXUtil01
