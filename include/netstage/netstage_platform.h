/* netstage_platform.h -- how the netstage entry points are declared on each platform.

   Every entry point is declared as
       NETSTAGE_ENTRY(void) Name(parameters);
   and a host that resolves an entry point by name (LoadLibrary/GetProcAddress, dlopen/dlsym)
   types its function pointer as
       typedef void (NETSTAGE_CALL *name_fn)(parameters);

   32-bit Windows: the entry points use the standard calling convention (the callee removes its
   arguments from the stack) and are exported under their plain, undecorated names.
   Linux: the platform's C convention; the shared object exports the entry points and nothing else.
*/
#ifndef NETSTAGE_PLATFORM_H
#define NETSTAGE_PLATFORM_H

#if defined(_WIN32)
#  define NETSTAGE_CALL __stdcall
   /* Exports are named by the module definition file, which keeps the names undecorated. */
#  define NETSTAGE_API
#else
#  define NETSTAGE_CALL
#  define NETSTAGE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#  define NETSTAGE_EXTERN_C extern "C"
#else
#  define NETSTAGE_EXTERN_C
#endif

#define NETSTAGE_ENTRY(type) NETSTAGE_EXTERN_C NETSTAGE_API type NETSTAGE_CALL

#endif /* NETSTAGE_PLATFORM_H */
