// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/failing_window/FailingWindow.h"

#include "ui/description/DescriptionReader.h"
#include "window/Unit1.h"

Character CurrentChar = 0;
TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
    LoadFailingDescription(*this, {QStringLiteral("TForm1"), {}, {}});
}

// The window never gets as far as binding its handlers.
void TForm1::BitBtn2Click(TObject* /*Sender*/) {}
void TForm1::BitBtn3Click(TObject* /*Sender*/) {}
void TForm1::Button1Click(TObject* /*Sender*/) {}
void TForm1::Edit1KeyPress(TObject* /*Sender*/, Character& /*Key*/) {}
