// The application title, from the executable's file name.
#include "ui/TApplication.h"

#include <gtest/gtest.h>

namespace {

TEST(ApplicationTitle, FromTheExecutablesFileName) {
    struct Row {
        const char* path;
        const char* title;
    };
    const Row rows[] = {
        {"/usr/bin/DEMO.EXE", "Demo"},
        {"/home/lehrer/Prozedur.Demo.exe", "Prozedur"},
        {"/work/build/Wertparameter", "Wertparameter"},
        {"/opt/schule.v2/WERTPARAMETER", "Wertparameter"},   // dots in a folder do not count
        {"/tmp/kleinBUCHSTABEN.bin", "kleinbuchstaben"},     // the first character stays as it is
        {"/tmp/ÄPFEL.exe", "Äpfel"},
        {"/tmp/X", "X"},
        {"relative/Name.With.Dots", "Name"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TApplication::TitleFromExecutable(QString::fromUtf8(row.path)).toStdString(),
                  row.title)
            << row.path;
}

} // namespace
