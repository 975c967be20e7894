#include "inputs/gis/gdal_setup.h"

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
        CPLSetErrorHandler(on_gdal_message);
    });
}

}  // namespace netplan
