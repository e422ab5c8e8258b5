// Registers the inter-godown transfer report's windows with the program.
#pragma once

namespace TransferReportWindows {

void registerAll();

}  // namespace TransferReportWindows
