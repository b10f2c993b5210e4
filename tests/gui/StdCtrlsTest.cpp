// Actions, the open dialog, image lists, the grid layout, speed buttons and the progress bar.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TempFiles.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

namespace zel {
namespace {

// Each case packs a key and a shift state into one shortcut, unpacks it again and expects both
// parts back unchanged, then checks the text form, where the modifiers come before the key and are
// joined by "+", as Ctrl with the O key gives "Ctrl+O".
TEST(ShortCut, KeyAndShiftRoundTripAndText) {
  struct Case {
    Word Key;
    TShiftState Shift;
    const char* Text;
  };
  const Case Cases[] = {
      {vkA + ('O' - 'A'), {TShiftStateItem::ssCtrl}, "Ctrl+O"},
      {vkF1 + 4, {}, "F5"},
      {vkEscape, {}, "Esc"},
      {vk0 + 7, {TShiftStateItem::ssShift, TShiftStateItem::ssCtrl, TShiftStateItem::ssAlt}, "Shift+Ctrl+Alt+7"},
      {vkDelete, {TShiftStateItem::ssAlt}, "Alt+Del"},
  };
  for (const Case& C : Cases) {
    TShortCut SC = ShortCut(C.Key, C.Shift);
    // Key starts at 0, so an unpack that sets nothing shows up as a mismatch instead of passing on
    // a leftover value.
    Word Key = 0;
    TShiftState Shift;
    ShortCutToKey(SC, Key, Shift);
    EXPECT_EQ(Key, C.Key);
    EXPECT_EQ(Shift, C.Shift);
    EXPECT_EQ(ShortCutToText(SC), C.Text);
  }
  // Mouse-button and other flags of a shift state are not part of a shortcut.
  EXPECT_EQ(ShortCut(vkA, {TShiftStateItem::ssLeft}), ShortCut(vkA, {}));
  // Key code 0x1234 gives scNone, and scNone has empty text.
  EXPECT_EQ(ShortCut(0x1234, {}), scNone);
  EXPECT_EQ(ShortCutToText(scNone), "");
}

// Execute and Update return whether a handler ran. With no handler both return false. A disabled
// action's Execute also returns false and does not call OnExecute, so Runs stays at 1.
TEST(Action, ExecuteAndUpdate) {
  TOwned<TAction> A(Create<TAction>(nullptr));
  EXPECT_FALSE(A->Execute());  // no handler
  EXPECT_FALSE(A->Update());
  int Runs = 0, Updates = 0;
  // The handler gets the action itself as Sender.
  A->OnExecute = [&](TObject* Sender) {
    EXPECT_EQ(Sender, A.get());
    ++Runs;
  };
  A->OnUpdate = [&](TObject*) { ++Updates; };
  EXPECT_TRUE(A->Execute());
  EXPECT_TRUE(A->Update());
  A->SetEnabled(false);
  EXPECT_FALSE(A->Execute());
  EXPECT_EQ(Runs, 1);
  EXPECT_EQ(Updates, 1);
}

// The viewer's legend toggle: the update pass, run when the application is idle, keeps the
// action (and its button) in step with the state it shows.
TEST(ActionList, IdleUpdatePassDrivesTheButton) {
  TOwned<TForm> F(TForm::CreateNew(nullptr));
  TActionList* List = Create<TActionList>(F.get());
  TAction* Toggle = Create<TAction>(F.get());
  Toggle->SetActionList(List);
  Toggle->SetText("Toggle Legend");
  Toggle->SetHint("Show or hide chart legend");
  int SeriesCount = 0;
  bool LegendVisible = false;
  Toggle->OnUpdate = [&](TObject*) {
    Toggle->SetEnabled(SeriesCount > 0);
    Toggle->SetChecked(LegendVisible);
  };
  Toggle->OnExecute = [&](TObject*) { LegendVisible = !LegendVisible; };
  TSpeedButton* B = Create<TSpeedButton>(F.get());
  B->SetParent(F.get());
  B->SetAction(Toggle);
  EXPECT_EQ(B->GetText(), "Toggle Legend");
  EXPECT_EQ(B->GetHint(), "Show or hide chart legend");

  // ProcessMessages runs the idle update pass, which calls OnUpdate. With SeriesCount 0 the
  // action, and through it the button, is disabled.
  Application->ProcessMessages();
  EXPECT_FALSE(B->GetEnabled());
  // A click on the disabled button does not reach OnExecute, so LegendVisible stays false.
  SimulateClick(B, TMouseButton::mbLeft, 3, 3);
  EXPECT_FALSE(LegendVisible);  // disabled: nothing runs

  SeriesCount = 2;
  LegendVisible = true;
  // Now OnUpdate enables the action and checks it, and the button shows the check as pressed.
  Application->ProcessMessages();
  EXPECT_TRUE(B->GetEnabled());
  EXPECT_TRUE(B->GetIsPressed());
  // The click flips LegendVisible, but the button's pressed state only follows after the next
  // update pass.
  SimulateClick(B, TMouseButton::mbLeft, 3, 3);
  EXPECT_FALSE(LegendVisible);
  Application->ProcessMessages();
  EXPECT_FALSE(B->GetIsPressed());

  SeriesCount = 0;
  Application->ProcessMessages();
  EXPECT_FALSE(B->GetEnabled());
  // The list holds only Toggle, and an index past its end throws EListError rather than answering
  // null.
  EXPECT_EQ(List->GetActionCount(), 1);
  EXPECT_EQ(List->GetAction(0), Toggle);
  EXPECT_THROW(List->GetAction(1), EListError);
}

// Freeing an action clears the button's link to it and removes it from its list. Freeing the list
// clears the list pointer of each action still in it.
TEST(ActionList, FreedActionsButtonsAndListsForgetEachOther) {
  TOwned<TForm> F(TForm::CreateNew(nullptr));
  TActionList* List = Create<TActionList>(F.get());
  TAction* A = Create<TAction>(F.get());
  TAction* B = Create<TAction>(F.get());
  A->SetActionList(List);
  B->SetActionList(List);
  TSpeedButton* Button = Create<TSpeedButton>(F.get());
  Button->SetParent(F.get());
  Button->SetAction(A);
  int Clicks = 0;
  Button->OnClick = [&](TObject*) { ++Clicks; };
  A->Free();
  EXPECT_EQ(Button->GetAction(), nullptr);
  ASSERT_EQ(List->GetActionCount(), 1);
  EXPECT_EQ(List->GetAction(0), B);
  // With its action gone, the click goes to the button's own OnClick.
  SimulateClick(Button, TMouseButton::mbLeft, 2, 2);  // now a plain button
  EXPECT_EQ(Clicks, 1);
  List->Free();
  EXPECT_EQ(B->GetActionList(), nullptr);
  // The update pass after the list is freed must not call into it.
  Application->ProcessMessages();  // the list's idle handler is gone
}

// A filter of description|pattern pairs becomes "description (patterns)", with ';' in the patterns
// turned to spaces and pairs joined by ";;". A parenthesised pattern list already in the
// description, such as "(*csv)", is replaced with the real patterns. "(final)" is kept and the
// patterns are appended. A lone description gets "(*)", and an empty description takes its pattern
// as its name.
TEST(OpenDialog, FilterInTheNativeForm) {
  struct Case {
    const char* Filter;
    const char* Native;
  };
  const Case Cases[] = {
      {"Comma separated value files (*csv)|*.csv", "Comma separated value files (*.csv)"},
      {"Pictures (*.png, *.jpg)|*.png;*.jpg", "Pictures (*.png *.jpg)"},
      {"Reports (final)|*.txt", "Reports (final) (*.txt)"},
      {"Text|*.txt;*.log|All|*.*", "Text (*.txt *.log);;All (*.*)"},
      {"Odd one", "Odd one (*)"},
      {"|*.png", "*.png (*.png)"},
      {"", ""},
  };
  for (const Case& C : Cases) EXPECT_EQ(DialogFilterToNative(C.Filter), C.Native) << C.Filter;
}

// Each test gets a regular file and a named pipe, both ending in ".csv". TearDown removes them and
// clears the dialog hook.
class OpenDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Existing = zeltest::UniqueTempPath(".csv");
    std::ofstream(Existing) << "x\n";
    Fifo = zeltest::UniqueTempPath("_fifo.csv");
    // The FIFO is made with owner read and write. The assertion stops the test, since later cases
    // depend on it.
    ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  }
  void TearDown() override {
    TOpenDialog::SetHook(nullptr);
    std::remove(Existing.c_str());
    std::remove(Fifo.c_str());
  }
  String Existing;
  String Fifo;
};

// The hook stands in for the native dialog: it sets Name and returns whether the user chose.
// Execute returns true and stores the name only when something was chosen and the options accept
// it. Otherwise the file name stays "before".
TEST_F(OpenDialogTest, ExecuteAnswersWhatTheUserChose) {
  struct Case {
    const char* Name;
    bool Chosen;
    String Answer;
    TOpenOptions Options;
    bool Result;
    String FileNameAfter;
  };
  const TOpenOptions MustExist{TOpenOption::ofFileMustExist, TOpenOption::ofPathMustExist};
  // NoExt drops the four characters ".csv", so the "default extension" case expects Execute to
  // append DefaultExt and find the existing file.
  const String NoExt = Existing.substr(0, Existing.size() - 4);
  const Case Cases[] = {
      {"chosen", true, Existing, MustExist, true, Existing},
      {"cancelled", false, Existing, MustExist, false, "before"},
      {"missing file", true, Existing + ".gone", MustExist, false, "before"},
      {"missing file allowed", true, Existing + ".gone", {}, true, Existing + ".gone"},
      {"missing folder", true, "/no/such/folder/a.csv", {TOpenOption::ofPathMustExist}, false, "before"},
      {"default extension", true, NoExt, MustExist, true, Existing},
      {"empty answer", true, "", {}, false, "before"},
      // A name that exists is answered whatever it names: opening it says what is wrong.
      {"a FIFO", true, Fifo, MustExist, true, Fifo},
      {"a FIFO named without its extension", true, Fifo.substr(0, Fifo.size() - 4), MustExist, true, Fifo},
      {"a folder", true, ::testing::TempDir(), MustExist, true, ::testing::TempDir()},
      {"a device", true, "/dev/null", MustExist, true, "/dev/null"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TOwned<TOpenDialog> D(Create<TOpenDialog>(nullptr));
    D->SetDefaultExt("csv");
    D->SetOptions(C.Options);
    D->SetFileName("before");
    // The hook captures C and D by reference, so it is only valid within this iteration. Each
    // iteration replaces it.
    TOpenDialog::SetHook([&](TOpenDialog* Dialog, String& Name) {
      EXPECT_EQ(Dialog, D.get());
      Name = C.Answer;
      return C.Chosen;
    });
    EXPECT_EQ(D->Execute(), C.Result);
    EXPECT_EQ(D->GetFileName(), C.FileNameAfter);
  }
}

// With no hook set, Execute returns false here and leaves the file name as it was.
TEST_F(OpenDialogTest, WithoutADisplayNothingIsChosen) {
  TOwned<TOpenDialog> D(Create<TOpenDialog>(nullptr));
  D->SetFileName("kept");
  EXPECT_FALSE(D->Execute());
  EXPECT_EQ(D->GetFileName(), "kept");
}

// Add stores a copy: clearing B to green afterwards leaves image 0 red. Indexes outside 0..Count-1
// give null. Bytes that are not an image throw EInvalidOperation and add nothing.
TEST(ImageList, HoldsCopies) {
  TOwned<TImageList> L(Create<TImageList>(nullptr));
  TBitmap B(4, 4);
  B.Clear(0xFFFF0000);
  EXPECT_EQ(L->Add(B), 0);
  B.Clear(0xFF00FF00);
  EXPECT_EQ(L->AddFromBytes(B.SaveToBytes()), 1);
  ASSERT_EQ(L->GetCount(), 2);
  EXPECT_EQ(L->GetBitmap(0)->GetPixel(1, 1), 0xFFFF0000u);
  EXPECT_EQ(L->GetBitmap(1)->GetPixel(1, 1), 0xFF00FF00u);
  EXPECT_EQ(L->GetBitmap(2), nullptr);
  EXPECT_EQ(L->GetBitmap(-1), nullptr);
  EXPECT_THROW(L->AddFromBytes({1, 2, 3}), EInvalidOperation);
  EXPECT_EQ(L->GetCount(), 2);
  L->Clear();
  EXPECT_EQ(L->GetCount(), 0);
}

// With width 300 and item width 120, 300 / 120 = 2.5, so two cells fit in a row and the third
// child wraps to y 32.
TEST(GridLayout, PlacesVisibleChildrenInCells) {
  TOwned<TGridLayout> G(Create<TGridLayout>(nullptr));
  G->SetBounds(0, 0, 300, 100);
  G->SetItemWidth(120);
  G->SetItemHeight(32);
  std::vector<TControl*> C;
  for (int I = 0; I < 4; ++I) {
    C.push_back(Create<TControl>(G.get()));
    C.back()->SetParent(G.get());
  }
  // Two cells fit in a row of 300; the third wraps.
  EXPECT_EQ(C[0]->GetBoundsRect(), TRectF(0, 0, 120, 32));
  EXPECT_EQ(C[1]->GetBoundsRect(), TRectF(120, 0, 240, 32));
  EXPECT_EQ(C[2]->GetBoundsRect(), TRectF(0, 32, 120, 64));
  EXPECT_EQ(C[3]->GetBoundsRect(), TRectF(120, 32, 240, 64));
  // A hidden child takes no cell, so after Realign C[2] moves up into C[1]'s place.
  C[1]->SetVisible(false);
  G->Realign();
  EXPECT_EQ(C[2]->GetBoundsRect(), TRectF(120, 0, 240, 32));
  // Vertical order fills a column first. Height 100 / 32 = 3.1, so the three visible children fit
  // in column 0 at y 0, 32 and 64.
  G->SetOrientation(TOrientation::Vertical);
  EXPECT_EQ(C[0]->GetBoundsRect(), TRectF(0, 0, 120, 32));
  EXPECT_EQ(C[2]->GetBoundsRect(), TRectF(0, 32, 120, 64));
  EXPECT_EQ(C[3]->GetBoundsRect(), TRectF(0, 64, 120, 96));
  // A cell larger than the layout still holds one child; bad sizes become 0.
  G->SetItemHeight(500);
  EXPECT_EQ(C[2]->GetBoundsRect(), TRectF(120, 0, 240, 500));
  G->SetItemWidth(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(G->GetItemWidth(), 0);
}

// The value is clamped into [Min, Max], and Fraction is (Value - Min) / (Max - Min). For example
// 0..100 with 25 gives 0.25, and 11 in 0..10 is clamped to 10 with fraction 1. An empty range or a
// NaN value gives 0, and reversed bounds 10, 0 keep the value 5 with fraction 0.
TEST(ProgressBar, ValueStaysInsideTheRange) {
  struct Case {
    double Min, Max, Value;
    double Expected, Fraction;
  };
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const Case Cases[] = {
      {0, 100, 25, 25, 0.25}, {0, 10, 11, 10, 1},   {5, 10, 0, 5, 0},
      {0, 0, 3, 0, 0},        {0, 100, NaN, 0, 0},  {10, 0, 5, 5, 0},
  };
  for (const Case& C : Cases) {
    TOwned<TProgressBar> P(Create<TProgressBar>(nullptr));
    P->SetMin(C.Min);
    P->SetMax(C.Max);
    P->SetValue(C.Value);
    EXPECT_EQ(P->GetValue(), C.Expected) << C.Min << " " << C.Max << " " << C.Value;
    EXPECT_DOUBLE_EQ(P->GetFraction(), C.Fraction);
  }
  // Narrowing the range pulls the value in; a non-finite bound is ignored.
  TOwned<TProgressBar> P(Create<TProgressBar>(nullptr));
  // Lowering Max below the value pulls the value down to 50. An infinite Max is ignored, so Max
  // stays 50.
  P->SetValue(80);
  P->SetMax(50);
  EXPECT_EQ(P->GetValue(), 50);
  P->SetMax(std::numeric_limits<double>::infinity());
  EXPECT_EQ(P->GetMax(), 50);
}

TEST(ProgressBar, PaintsTheFilledPart) {
  TOwned<TProgressBar> P(Create<TProgressBar>(nullptr));
  P->SetBounds(0, 0, 100, 4);
  // Value 1 of Max 4 fills a quarter of the 100-pixel width, so the edge lies at x 25: pixel 24 is
  // filled and pixel 26 is empty.
  P->SetMax(4);
  P->SetValue(1);
  std::unique_ptr<TBitmap> B(PaintToBitmap(P.get()));
  TAlphaColor Filled = B->GetPixel(10, 2), Empty = B->GetPixel(90, 2);
  EXPECT_NE(Filled, Empty);
  EXPECT_EQ(B->GetPixel(24, 2), Filled);
  EXPECT_EQ(B->GetPixel(26, 2), Empty);
}

TEST(SpeedButton, PaintsItsImage) {
  TOwned<TForm> F(TForm::CreateNew(nullptr));
  TImageList* Images = Create<TImageList>(F.get());
  TBitmap Icon(16, 16);
  Icon.Clear(0xFF0000FF);
  Images->Add(Icon);
  TSpeedButton* B = Create<TSpeedButton>(F.get());
  B->SetParent(F.get());
  B->SetBounds(0, 0, 120, 32);
  B->SetImages(Images);
  B->SetImageIndex(0);
  B->SetText("Load file");
  std::unique_ptr<TBitmap> Bmp(PaintToBitmap(B));
  // The image sits at the left, centred vertically.
  EXPECT_EQ(Bmp->GetPixel(4, 8), 0xFF0000FFu);
  EXPECT_EQ(Bmp->GetPixel(19, 23), 0xFF0000FFu);
  EXPECT_NE(Bmp->GetPixel(4, 7), 0xFF0000FFu);
  // An image list freed first leaves the button without an image.
  Images->Free();
  EXPECT_EQ(B->GetImages(), nullptr);
  Bmp.reset(PaintToBitmap(B));
  EXPECT_NE(Bmp->GetPixel(4, 8), 0xFF0000FFu);
}

}  // namespace
}  // namespace zel
