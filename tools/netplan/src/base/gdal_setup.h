// gdal_setup.h -- GDAL made ready for netplan, once: its drivers registered, and its own warnings
// printed as netplan's ("netplan: warning: GDAL: ..."). Errors are not printed by GDAL: netplan
// reports them itself, with GDAL's message, where the work failed. Network and standard input
// access through GDAL's virtual files is off.
#pragma once

namespace netplan {

void setup_gdal();

}  // namespace netplan
