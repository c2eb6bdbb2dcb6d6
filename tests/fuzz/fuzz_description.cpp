// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target on the description reader: any bytes give a form or a
// DescriptionError. A crash, a sanitizer report, a leak, a hang or any other
// exception is a finding; so is a broken promise of the reader (see
// DescriptionProbe.h), which aborts with its reason.
#include "DescriptionProbe.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One application for the whole run, on the offscreen platform, with
    // Qt's own scaling off as the program has it. Reachable to the end, so
    // it is no leak.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    static int argc = 1;
    static char name[] = "fuzz_description";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    return 0;
}

namespace {

void Check(const char* reading, const DescriptionProbe::Reading& r) {
    if (r.problem.isEmpty())
        return;
    std::fprintf(stderr, "%s reading: %s\n", reading, qPrintable(r.problem));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const DescriptionProbe::Outcome outcome =
        DescriptionProbe::Read(text, DescriptionProbe::Scaling::Without);
    Check("plain", outcome.plain);
    Check("program", outcome.program);
    Check("both", {false, {}, outcome.Mismatch()});
    return 0;
}
