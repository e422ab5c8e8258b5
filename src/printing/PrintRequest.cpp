#include "printing/PrintRequest.h"

#include "core/AppState.h"
#include "printing/mdlTextPrint.h"

PrintRequest PrintRequest::of(int docId, long long spId, double net)
{
    return {docId, spId, mdlTextPrint::KvToWords(net, mdlTextPrint::kIndianWords)};
}

void PrintRequest::handTo(AppState& st) const
{
    st.gintDocId = docId;
    st.glngSpId = spId;
    st.gstrAmtWords = amtWords;
}
