// The print request of the document a printing test has set up in the
// fixture's AppState fields (kind, document, words): the tests describe
// their document there, the layouts and dialogs take it as a request.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

inline PrintRequest PrintOf(const AppState& st) { return {st.gintDocId, st.glngSpId, st.gstrAmtWords}; }
