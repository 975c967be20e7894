#include "base/gdal_setup.h"

#include <cpl_error.h>
#include <gdal_priv.h>

#include <cstdio>
#include <mutex>

namespace netplan {

namespace {

void CPL_STDCALL on_gdal_message(CPLErr level, CPLErrorNum, const char* msg) {
    if (level == CE_Warning) std::fprintf(stderr, "netplan: warning: GDAL: %s\n", msg);
}

}  // namespace

void setup_gdal() {
    static std::once_flag once;
    std::call_once(once, [] {
        GDALAllRegister();
        // No input reaches the network or standard input through GDAL's virtual files, whatever
        // names a file holds: /vsicurl/ and its kin take no address, /vsistdin/ is closed.
        CPLSetConfigOption("CPL_VSIL_CURL_ALLOWED_FILENAME", "netplan reads no address");
        CPLSetConfigOption("CPL_ALLOW_VSISTDIN", "NO");
        // A number read from text that is not whole a number (a Shapefile's '12abc') is a warning,
        // which the readers refuse, rather than its leading digits taken silently.
        CPLSetConfigOption("OGR_SETFIELD_NUMERIC_WARNING", "YES");
        CPLSetErrorHandler(on_gdal_message);
    });
}

}  // namespace netplan
