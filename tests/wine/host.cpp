// netstage_host -- a 32-bit Windows host for the netstage DLLs, run under wine.
//
// It loads each DLL with LoadLibrary, resolves the entry points by their plain names with
// GetProcAddress, and calls them through an assembly thunk that pushes the arguments, calls, and
// measures the stack pointer afterwards: a stdcall callee must remove exactly its arguments. It
// checks known cases (rows and the untouched entries after them), then runs the seeded batch and
// compares its text with the rows the Linux libraries gave for the same batch (argv[1]).
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include <netstage/netstage1.h>
#include <netstage/netstage2.h>
#include <netstage/netstage3.h>

#include "batch.h"

// int ns_call_stdcall(fn, args, n): pushes args[n-1] .. args[0], calls fn, and returns the stack
// pointer after the call minus the one before the pushes (0 when the callee removed 4*n bytes).
asm(R"(
    .text
    .globl _ns_call_stdcall
_ns_call_stdcall:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
    movl %esp, %edi
1:  testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%esi,%ecx,4)
    jmp 1b
2:  call *8(%ebp)
    movl %esp, %eax
    subl %edi, %eax
    movl %edi, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)");
// The thunk keeps the stack pointer in %edi and restores it before returning, so a callee that
// removes the wrong amount is measured without upsetting the caller. With 10 arguments, a callee
// that removes nothing gives -40 and one that removes all 40 bytes gives 0.
extern "C" int ns_call_stdcall(const void* fn, const std::uint32_t* args, int n);

namespace {

int failures = 0;
int checks = 0;

void expect(bool ok, const char* what) {
    ++checks;
    if (!ok) {
        ++failures;
        std::printf("FAILED: %s\n", what);
    }
}

// Turns one argument into the 32-bit word pushed on the stack; a negative int keeps its bit
// pattern, -1 becoming 0xFFFFFFFF. A double passed by value would be cut to an integer, so doubles
// must travel by pointer.
template <typename T>
std::uint32_t word(T v) {
    if constexpr (std::is_pointer_v<T>) return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(v));
    else return static_cast<std::uint32_t>(v);
}

// main fills these before the wrappers below are called; they are globals because EntryCalls holds
// plain function pointers, which carry no state.
const void* p_kruskal = nullptr;
const void* p_prekruskal = nullptr;
const void* p_bouclage = nullptr;
const void* p_dijkstra = nullptr;

// The size expected from the callee follows from the argument pack, 4 bytes per word, so a wrapper
// must pass exactly the entry point's arguments.
template <typename... A>
void call_checked(const void* fn, const char* name, A... a) {
    const std::uint32_t args[] = {word(a)...};
    const int delta = ns_call_stdcall(fn, args, static_cast<int>(sizeof...(A)));
    if (delta != 0) {
        std::printf("FAILED: %s left the stack off by %d bytes (expected the callee to remove %u)\n",
                    name, delta, static_cast<unsigned>(4 * sizeof...(A)));
        ++failures;
    }
}

// The wrappers have the signatures of EntryCalls, so the known cases and the batch both pass
// through the stack check.
void kruskal(int* a, int* b, int* c, int* d, double* e, int* f, int* g, double* h, int i, int j) {
    call_checked(p_kruskal, "Kruskal", a, b, c, d, e, f, g, h, i, j);
}
void prekruskal(int* a, int* b, int* c, int* d, double* e, int f, int g) {
    call_checked(p_prekruskal, "PreKruskal", a, b, c, d, e, f, g);
}
void bouclage(int* a, int* b, int* c, int* d, int* e, double* f, int* g, int* h, double* i, int* j,
              int* k, double* l, int* m, int n, int o, int p) {
    call_checked(p_bouclage, "Bouclage", a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p);
}
void dijkstra(int* a, int* b, double* c, int* d, int* e, int* f, double* g, int* h, int* i, int j,
              int k, int l) {
    call_checked(p_dijkstra, "Dijkstra", a, b, c, d, e, f, g, h, i, j, k, l);
}

// Resolves `name` from `dll`; the decorated stdcall forms must not be exported.
const void* resolve(HMODULE dll, const char* name, int bytes) {
    const void* fn = reinterpret_cast<const void*>(GetProcAddress(dll, name));
    // The decorated names carry the size of the arguments: Kruskal takes 10 words, so Kruskal@40
    // and _Kruskal@40 must be absent.
    char decorated[64];
    std::snprintf(decorated, sizeof decorated, "%s@%d", name, bytes);
    char underscored[64];
    std::snprintf(underscored, sizeof underscored, "_%s@%d", name, bytes);
    std::string what = std::string("plain export ") + name;
    expect(fn != nullptr, what.c_str());
    what = std::string("no decorated export ") + decorated;
    expect(GetProcAddress(dll, decorated) == nullptr && GetProcAddress(dll, underscored) == nullptr,
           what.c_str());
    std::printf("%s resolved by its plain name\n", name);
    return fn;
}

struct Row {
    int a, b;
    double w;
};

// Checks that rows 0..want-1 are `want` and that every entry after them keeps its sentinel.
void expect_rows(const char* what, const std::vector<Row>& want, const std::vector<int>& r1,
                 const std::vector<int>& r2, const std::vector<double>& rw) {
    bool ok = true;
    // The loop runs over the output arrays, so want must not be longer than r1, and r2 and rw must
    // be as long as r1.
    for (std::size_t i = 0; i < r1.size(); ++i) {
        if (i < want.size())
            ok = ok && r1[i] == want[i].a && r2[i] == want[i].b && rw[i] == want[i].w;
        else
            ok = ok && r1[i] == -77 && r2[i] == -88 && rw[i] == -9.5;
    }
    expect(ok, what);
}

void known_netstage1() {
    int som[] = {1, 2, 3};
    int s1[] = {1, 2, 1}, s2[] = {2, 3, 3};
    double w[] = {5, 1, 2};
    // The links by weight are 2-3 (1), 1-3 (2) and 1-2 (5). With distinct labels the first two
    // join all three points, and 1-2 would close a cycle. With labels 7, 7, 3, points 1 and 2
    // start joined, so 2-3 is enough.
    struct {
        const char* what;
        std::vector<int> per;
        std::vector<Row> rows;
    } cases[] = {
        {"Kruskal joins three labels", {1, 2, 3}, {{2, 3, 1.0}, {1, 3, 2.0}}},
        {"Kruskal keeps host labels", {7, 7, 3}, {{2, 3, 1.0}}},
    };
    for (auto& c : cases) {
        // One entry beyond the stated room must keep its sentinel even when the rows fill the
        // room, so a write just past it shows.
        const std::size_t room = static_cast<std::size_t>(netstage1_kruskal_room(3)) + 1;
        std::vector<int> r1(room, -77), r2(room, -88);
        std::vector<double> rw(room, -9.5);
        kruskal(som, c.per.data(), r1.data(), r2.data(), rw.data(), s1, s2, w, 3, 3);
        expect_rows(c.what, c.rows, r1, r2, rw);
    }
    // Links 4-2 and 2-9 put 4, 9 and 2 in one group, whose expected label is 9; point 6 has no
    // link and gets its own identifier. The starting zeros must be overwritten.
    int som4[] = {4, 9, 2, 6}, per4[] = {0, 0, 0, 0};
    int a1[] = {4, 2}, a2[] = {2, 9};
    double aw[] = {1, 1};
    prekruskal(som4, per4, a1, a2, aw, 4, 2);
    expect(per4[0] == 9 && per4[1] == 9 && per4[2] == 9 && per4[3] == 6, "PreKruskal labels");
    expect(som4[0] == 4 && som4[1] == 9 && som4[2] == 2 && som4[3] == 6, "PreKruskal identifiers");
}

// One call of Bouclage and its expected rows. id, sup and tail run in parallel over the points, c1
// and c2 are the ends of the current links, and d1, d2 and dw describe the available ones. The
// vector sizes give the counts passed.
struct LoopCase {
    const char* what;
    std::vector<int> id, sup, tail, c1, c2;
    std::vector<int> d1, d2;
    std::vector<double> dw;
    std::vector<int> param;
    std::vector<Row> rows;
};

// The pairs are applied after the default, so a case can also override NETSTAGE2_SCORE_POINTS.
std::vector<int> params(std::initializer_list<std::pair<int, int>> set) {
    std::vector<int> p(NETSTAGE2_PARAM_COUNT, 0);
    p[NETSTAGE2_SCORE_POINTS] = 1;
    for (auto [k, v] : set) p[k] = v;
    return p;
}

// Scenario 1 (the share of secured points) on, at `pct` percent.
std::vector<int> points_at(int pct) {
    return params({{NETSTAGE2_STOP_POINTS, 1}, {NETSTAGE2_STOP_POINTS_PCT, pct}});
}

[[maybe_unused]] void known_netstage2() {
    const std::vector<int> id = {1, 2, 3, 4}, sup0 = {0, 0, 0, 0}, tail = {10, 20, 30, 40};
    const std::vector<int> c1 = {1, 2, 3}, c2 = {2, 3, 4};
    const std::vector<int> d1 = {1, 1, 2}, d2 = {4, 3, 4};
    const std::vector<double> dw = {5.0, 2.0, 3.0};
    const std::vector<Row> r14 = {{1, 4, 5.0}};
    // The chain cases link 1-2-3-4 and offer 1-4, 1-3 and 2-4; 1-4 closes a loop through all four
    // points. Scenario 1 is bracketed: at 25 percent nothing is added, at 26 link 1-4 still is.
    // With points 1 and 4 marked sup and NETSTAGE2_SUP_ON_ONE_LOOP set, 1-3 is expected instead.
    // The last cases cover one row per sub-network, a two-point sub-network left alone and a
    // repeated link taken once.
    const LoopCase cases[] = {
        {"chain, no scenario", id, sup0, tail, c1, c2, d1, d2, dw, params({}), r14},
        {"chain, scenario 1 at 100", id, sup0, tail, c1, c2, d1, d2, dw, points_at(100), r14},
        {"chain, scenario 1 at 50", id, sup0, tail, c1, c2, d1, d2, dw, points_at(50), r14},
        {"chain, scenario 1 at 25", id, sup0, tail, c1, c2, d1, d2, dw, points_at(25), {}},
        {"chain, scenario 1 at 26", id, sup0, tail, c1, c2, d1, d2, dw, points_at(26), r14},
        {"chain, scenario 1 at 0", id, sup0, tail, c1, c2, d1, d2, dw, points_at(0), {}},
        {"chain, scenario 2 without sup points", id, sup0, tail, c1, c2, d1, d2, dw,
         params({{NETSTAGE2_STOP_SUP, 1}, {NETSTAGE2_STOP_SUP_PCT, 100}}), {}},
        {"chain, sup points on loop 1", id, {1, 0, 0, 1}, tail, c1, c2, d1, d2, dw,
         params({{NETSTAGE2_SUP_ON_ONE_LOOP, 1}}), {{1, 3, 2.0}}},
        {"chain, sup points and scenario 1 at 50", id, {1, 0, 0, 1}, tail, c1, c2, d1, d2, dw,
         params({{NETSTAGE2_SUP_ON_ONE_LOOP, 1}, {NETSTAGE2_STOP_POINTS, 1},
                 {NETSTAGE2_STOP_POINTS_PCT, 50}}),
         {}},
        {"two sub-networks", {1, 2, 3, 4, 5, 6, 7, 8}, std::vector<int>(8, 0), std::vector<int>(8, 1),
         {1, 2, 3, 5, 6, 7}, {2, 3, 4, 6, 7, 8}, {5, 1}, {8, 4}, {7.0, 5.0}, params({}),
         {{5, 8, 7.0}, {1, 4, 5.0}}},
        {"three points", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 2}, {2, 3}, {1}, {3}, {4.5}, params({}),
         {{1, 3, 4.5}}},
        {"two-point sub-network skipped", {1, 2, 3, 4, 5}, std::vector<int>(5, 0),
         std::vector<int>(5, 1), {1, 2, 4}, {2, 3, 5}, {4}, {5}, {1.0}, params({}), {}},
        {"available link given twice", id, sup0, tail, c1, c2, {1, 1}, {4, 4}, {5.0, 5.0}, params({}),
         r14},
    };
    for (const LoopCase& c : cases) {
        // Bouclage takes non-const pointers, so it gets a copy and the table stays as written.
        LoopCase k = c;
        std::vector<double> cw(k.c1.size(), 1.0);
        const std::size_t room =
            static_cast<std::size_t>(netstage2_bouclage_room(static_cast<int>(k.d1.size()))) + 1;
        std::vector<int> o1(room, -77), o2(room, -88);
        std::vector<double> ow(room, -9.5);
        bouclage(k.id.data(), k.sup.data(), k.tail.data(), k.c1.data(), k.c2.data(), cw.data(),
                 k.d1.data(), k.d2.data(), k.dw.data(), o1.data(), o2.data(), ow.data(),
                 k.param.data(), static_cast<int>(k.id.size()), static_cast<int>(k.c1.size()),
                 static_cast<int>(k.d1.size()));
        expect_rows(c.what, c.rows, o1, o2, ow);
    }
}

[[maybe_unused]] void known_netstage3() {
    int som[] = {1, 2, 3, 4};
    int a1[] = {1, 2, 1, 3}, a2[] = {2, 3, 3, 4};
    // From 1 to 4 the path through 2 costs 1 + 1 + 2 = 4, while the one using link 1-3 costs 5 + 2
    // = 7, so the link of weight 5 appears in no expected row. The reverse demand adds the same
    // links with their ends swapped, and the rows are expected in order of first, then second
    // point.
    double w[] = {1, 1, 5, 2};
    struct {
        const char* what;
        std::vector<int> p1, p2;
        std::vector<Row> rows;
    } cases[] = {
        {"Dijkstra one demand", {1}, {4}, {{2, 1, 1.0}, {3, 2, 1.0}, {4, 3, 2.0}}},
        {"Dijkstra both directions", {1, 4}, {4, 1},
         {{1, 2, 1.0}, {2, 1, 1.0}, {2, 3, 1.0}, {3, 2, 1.0}, {3, 4, 2.0}, {4, 3, 2.0}}},
    };
    for (auto& c : cases) {
        const int nb_ar_sup = static_cast<int>(c.p1.size());
        const std::size_t room = static_cast<std::size_t>(netstage3_dijkstra_room(4, 4, nb_ar_sup)) + 1;
        std::vector<int> r1(room, -77), r2(room, -88);
        std::vector<double> rw(room, -9.5);
        dijkstra(a1, a2, w, som, r1.data(), r2.data(), rw.data(), c.p1.data(), c.p2.data(), 4, 4,
                 nb_ar_sup);
        expect_rows(c.what, c.rows, r1, r2, rw);
    }
}

std::string read_file(const char* path) {
    std::string text;
    // Binary mode avoids line-end translation, which would spoil a byte-for-byte comparison. A
    // file that cannot be opened gives an empty text, which main counts as a failure.
    if (FILE* f = std::fopen(path, "rb")) {
        char buf[65536];
        std::size_t got;
        while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
        std::fclose(f);
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf("usage: netstage_host <linux-rows-file> <cases>\n");
        return 2;
    }
    EntryCalls calls;
    // The byte counts are 4 per argument: 10 arguments for Kruskal, 7 for PreKruskal. The DLL
    // stays loaded because the batch calls into it later.
    if (HMODULE dll = LoadLibraryA("netstage1.dll")) {
        p_kruskal = resolve(dll, "Kruskal", 40);
        p_prekruskal = resolve(dll, "PreKruskal", 28);
        // Both are needed, as run_batch skips the Kruskal part unless both pointers are set.
        if (p_kruskal && p_prekruskal) {
            calls.kruskal = &kruskal;
            calls.prekruskal = &prekruskal;
            known_netstage1();
        }
    }
#ifdef NETSTAGE_HAVE_NETSTAGE2
    // The rows file must come from the same set of libraries, since each case writes the rows of
    // the available ones in turn.
    if (HMODULE dll = LoadLibraryA("netstage2.dll")) {
        p_bouclage = resolve(dll, "Bouclage", 64);
        if (p_bouclage) {
            calls.bouclage = &bouclage;
            known_netstage2();
        }
    } else {
        expect(false, "LoadLibrary netstage2.dll");
    }
#endif
#ifdef NETSTAGE_HAVE_NETSTAGE3
    if (HMODULE dll = LoadLibraryA("netstage3.dll")) {
        p_dijkstra = resolve(dll, "Dijkstra", 48);
        if (p_dijkstra) {
            calls.dijkstra = &dijkstra;
            known_netstage3();
        }
    } else {
        expect(false, "LoadLibrary netstage3.dll");
    }
#endif
    // The pointer is still null when the DLL did not load or when either of its exports is
    // missing.
    expect(calls.kruskal != nullptr, "LoadLibrary netstage1.dll");

    const std::string linux_rows = read_file(argv[1]);
    // The case count must be the one the rows file was made with, or the texts differ in length.
    const std::string rows = run_batch(calls, std::atoi(argv[2]));
    ++checks;
    if (linux_rows.empty() || rows != linux_rows) {
        ++failures;
        std::size_t at = 0;
        while (at < rows.size() && at < linux_rows.size() && rows[at] == linux_rows[at]) ++at;
        const std::size_t line = static_cast<std::size_t>(std::count(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        std::printf("FAILED: batch rows differ from the Linux rows at line %u (%u vs %u bytes)\n",
                    static_cast<unsigned>(line + 1), static_cast<unsigned>(rows.size()),
                    static_cast<unsigned>(linux_rows.size()));
    } else {
        std::printf("batch of %s cases: %u bytes of rows identical to the Linux build\n", argv[2],
                    static_cast<unsigned>(rows.size()));
    }
    std::printf("%d passed, %d failed\n", checks - failures, failures);
    return failures == 0 ? 0 : 1;
}
