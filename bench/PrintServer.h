#pragma once
// The tests' private print server as the report printers' server of a benchmark: its queue only
// describes the printer, and what is printed goes to a file. A benchmark that cannot start it is
// skipped with the reason.

#include <benchmark/benchmark.h>

#include "platform/backend/graphics/Cups.h"
#include "report/qelPrinter.h"
#include "tests/print/CupsServer.h"

namespace bench {

inline bool UsePrintServer(benchmark::State& state) {
  CupsServer& server = CupsServer::Instance();
  if (!server.Available()) {
    state.SkipWithError(server.Why().c_str());
    return false;
  }
  backend::cups::SetServer(server.Address());
  ReportPrinters()->FillPrinters();
  return true;
}

}  // namespace bench
