// The layout of an axis' labels: where each label's text is drawn (its box, from its tick, its
// row, its alignment, its exponent and its angle, moved inside the panel at the ends of the axis)
// and which labels are drawn (each keeps the axis' separation from the labels kept before it).
// Every label walk lays its labels out here: the walks that choose a step lay each candidate
// step out and keep the first whose labels all fit, and the drawing draws what its layout kept.
// The layout measures texts through a function it is given, so that it needs no canvas.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Types.h"

namespace zel {

class TCustomTextShape;
enum class TAxisLabelAlign;
enum class TAxisLabelsPosition;

// How a label's text measures in the format it is drawn with.
struct TLabelExtent {
  std::int32_t Width = 0;       // the format's box around the text
  std::int32_t Height = 0;
  std::int32_t LineHeight = 0;  // one line of the format's font (the height of "W")
  std::int32_t Lines = 1;       // the lines of the text
  std::int32_t TextWidth = 0;   // the text alone: its widest line
};
// Measures Text in Format (nullptr: the axis' shared label format).
using TLabelMeasure = std::function<TLabelExtent(const String& Text, TCustomTextShape* Format)>;
// Where a point at depth Z lies on the panel in a 3D view.
using TLabelProjection = std::function<TPointF(float X, float Y, std::int32_t Z)>;

// The width (X) and height (Y) of what a label whose box measures Width x Height covers, turned by
// Angle degrees about its centre: at the right angles its box turned; at any other, its text (up
// to half a pixel larger each way than measured on whole pixels) turned, where the two ways add
// up along and across the axis.
TPointF LabelCover(float Width, float Height, std::int32_t Angle);

// Where and how an axis draws its labels.
struct TAxisLabelGeometry {
  bool Horizontal = true;
  bool OtherSide = false;
  bool Depth = false;  // the depth axis: labels at their depth, on one line
  TAxisLabelAlign Align{};
  TAxisLabelsPosition Position{};
  std::int32_t Angle = 0;  // 0 .. 359
  bool Exponent = false;   // the part after the "E" raised and smaller
  bool Alternate = false;  // every other label on a second row, further out
  std::int32_t Separation = 10;
  // Labels moved inside the panel at an end of the axis give way to the others: they are decided
  // after them, and the labels fit without them. Otherwise the labels are decided in the order
  // offered (the first stays) and fit when every one is drawn.
  bool EndsGiveWay = true;
  // The drawing's layout: labels left out at the ends of the run it keeps (off the panel, under
  // another part) leave the others stepping as they did, and do not keep them from fitting; one
  // left out between two it keeps does (AllFit).
  bool EndsLeftOut = false;
  // The line the labels' band starts from, across the axis (FPosLabels), and the band's size
  // (SizeLabels: centred and opposite labels lie in it).
  std::int32_t Line = 0;
  std::int32_t Band = 0;
  // How far out the second row of a vertical axis lies: -1 for the widest text offered and Space
  // (the axis' widest label and a space).
  std::int32_t AlternateRoom = -1;
  std::int32_t Space = 0;
  // The panel: a label at an end of the axis moves along the axis until its box, where it is
  // seen, lies whole inside it (ShiftInside), and a label whose box, where it is seen, does not lie
  // whole inside it, or that moved so far that it no longer covers its tick, is not drawn
  // (KeepWhole).
  TRectF Panel{0, 0, 0, 0};
  bool ShiftInside = false;
  bool KeepWhole = false;
  // 3D, once the axes' lines and the view are laid out (while the axes draw): a label seen
  // outside the panel gives way (TAxisLabel::Unseen), in the layouts that try a step too.
  bool UnseenGiveWay = false;
  // The boxes of other parts of the chart a label drawn keeps clear of (where they are seen; in
  // 3D by the whole pixels each covers): a label that lies over one is not drawn. A label at an
  // end of the axis (at its tick reaching past AxisFrom or AxisTo, the axis' ends along it, where
  // other parts lie beside the plot) moves along the axis off them first, as far as it still
  // covers its tick; one between the ends stays at its tick.
  std::vector<TRectF> KeepOff;
  float AxisFrom = 0, AxisTo = 0;
  // Labels are drawn only inside Clip (the opaque back of the labels' band), when ClipToBack.
  bool ClipToBack = false;
  TRectF Clip{0, 0, 0, 0};
  // 3D: the labels' depth (the depth axis' labels lie at their own) and the projection of a
  // point (Covered is the box where it is seen); empty in 2D.
  std::int32_t Z = 0;
  TLabelProjection Project;
  // The depth axis' labels: the line and height their boxes start from, and the shift of their
  // depth (half a line in an orthogonal view).
  std::int32_t DepthX = 0;
  std::int32_t DepthY = 0;
  std::int32_t DepthShift = 0;
};

// One label laid out.
struct TAxisLabel {
  double Value = 0;
  std::int32_t Pos = 0;  // along the axis: its tick, moved half its width before or after it
  String Text;
  TCustomTextShape* Format = nullptr;  // nullptr: the axis' shared format
  std::int32_t Item = -1;              // its item in the axis' items (-1: none yet)
  TLabelExtent Extent;
  // Placed:
  std::int32_t X = 0, Y = 0, Z = 0;  // the point its box was placed from (as the label event sees it)
  std::int32_t TextAlign = 0;        // the canvas' text alignment it is drawn with
  TRectF Box{0, 0, 0, 0};            // the box its text is drawn in, unturned (before a 3D projection)
  // How far the 3D view carries the box (0, 0 in 2D): by as much as its anchor, the point where it
  // meets its tick on its row's line, moves at its depth (text is drawn flat, unscaled, so the box
  // keeps to its tick and its line however the view turns the axis).
  TPointF Shift{0, 0};
  TRectF Covered{0, 0, 0, 0};        // what it covers of the panel, turned by the angle (LabelCover)
  bool Outer = false;                // on the second row
  bool Moved = false;                // moved inside the panel at an end of the axis
  bool OffTick = false;              // moved so far that it no longer covers its tick
  bool Unseen = false;               // a 3D view shows it outside the panel (SeenOutside): it gives way
  bool Kept = false;                 // drawn
  bool Decided = false;              // placed and kept or not
};

class TAxisLabelLayout {
 public:
  TAxisLabelLayout() = default;
  TAxisLabelLayout(const TAxisLabelGeometry& Geometry, TLabelMeasure Measure);

  const TAxisLabelGeometry& GetGeometry() const { return FGeometry; }
  // Offers the label of Value at its tick Pos, showing Text in Format (nullptr: the shared one);
  // Item: its item in the axis' items, when it has one. Measured at once, placed by Arrange.
  void Offer(double Value, std::int32_t Pos, const String& Text, TCustomTextShape* Format = nullptr,
             std::int32_t Item = -1);
  // Places every label offered and not yet placed and keeps those that keep clear of the labels
  // kept before them: in the order offered (Reverse: the last offered first; with EndsGiveWay the
  // labels moved inside the panel at an end after all others), each on the row after the last
  // label kept.
  void Arrange(bool Reverse = false);
  // Lays out a label at once, on the row after the last label kept, and keeps it when it keeps
  // clear of the labels kept so far (true); a label that is not kept is not held. (A walk that
  // shortens a label until it fits asks here.)
  bool Add(double Value, std::int32_t Pos, const String& Text, TCustomTextShape* Format = nullptr,
           std::int32_t Item = -1);

  // The labels offered, in the order offered (placed and decided once arranged).
  const std::vector<TAxisLabel>& GetLabels() const { return FLabels; }
  std::vector<TAxisLabel>& GetLabels() { return FLabels; }
  std::int32_t Offered() const { return static_cast<std::int32_t>(FLabels.size()); }
  std::int32_t KeptCount() const;
  // The labels fit: every one drawn, but those moved inside the panel at an end where they give
  // way (EndsGiveWay) and those a 3D view shows outside the panel (Unseen), which are never drawn;
  // in the drawing's layout (EndsLeftOut), one or more drawn in one run.
  bool AllFit() const;
  // The labels kept lie in one run of those offered: none left out between two kept.
  bool InOneRun() const;
  // Keeps only the longest run of the labels kept (of equal ones the last offered, with Later,
  // else the first): those kept outside it are not drawn.
  void KeepLongestRun(bool Later);
  // The widest text kept (0: none).
  std::int32_t WidestKept() const;

  // Places one label (its anchor, its box, its move inside the panel) as the drawing does.
  void Place(TAxisLabel& L, bool Outer) const;
  // Whether two labels' boxes (as they cover the panel) keep clear of each other: apart across the
  // axis, or along it by their rooms (their halves and Separation percent of each) and without
  // touching (text is drawn on whole pixels, up to a pixel off its box: two pixels apart).
  static bool LabelsClear(const TRectF& A, const TRectF& B, bool Horizontal, std::int32_t Separation);
  // Half the room a label of Size pixels along the axis takes from its neighbours: half its size
  // and Separation percent of it.
  static std::int32_t HalfRoom(std::int32_t Size, std::int32_t Separation);

 private:
  // How far a label's box (turned by Angle) centred at Centre along the axis and reaching Half from
  // it each way moves to lie whole inside the panel, at any angle.
  float ShiftInside(float Centre, float Half) const;
  // The whole pixels a box lies on where it is kept off other parts: in 3D those it touches, in
  // 2D the nearest ones.
  TRectF PartCover(const TRectF& R) const;
  // Whether a label covering Covered lies over one of the parts it keeps off (KeepOff).
  bool OverAPart(const TRectF& Covered) const;
  // How far a label at an end of the axis covering Covered, Shifted along the axis from its tick
  // already and reaching Half from its centre each way, moves along the axis to lie clear of the
  // parts it keeps off (0: it lies clear, or no move within its half lays it clear).
  float ShiftClear(const TRectF& Covered, float Shifted, float Half) const;
  // Whether L may be drawn: whole inside the panel and the back, clear of every label kept.
  bool Keeps(const TAxisLabel& L) const;
  // Whether a 3D view shows L, placed, outside the panel (a view turned, raised or zoomed carries
  // part of the axis out of it): along the axis not whole inside it, or the side facing the
  // axis' line outside it. No layout draws it, and no step is chosen by it.
  bool SeenOutside(const TAxisLabel& L) const;
  // A label of Value at its tick Pos, measured (not yet placed).
  TAxisLabel Measured(double Value, std::int32_t Pos, const String& Text, TCustomTextShape* Format,
                      std::int32_t Item) const;
  std::int32_t Inflate(std::int32_t Value, std::int32_t Amount) const;

  TAxisLabelGeometry FGeometry;
  TLabelMeasure FMeasure;
  std::vector<TAxisLabel> FLabels;
  std::vector<std::size_t> FKept;  // the labels kept, in the order kept
  std::int32_t FAlternateRoom = 0;  // how far out a vertical axis' second row lies
  bool FOuter = false;              // the row of the next label kept
};

// The fit test of a walk that leaves out a label that would come too close to the last one it
// took (the series walk, before its labels are laid out): a label fits when its half room and
// the last label's half room both lie between their positions, on whichever side of it it lies.
// The first label fits, and so does every label when Separation is 0; each takes half its size
// then.
class TLabelFit {
 public:
  explicit TLabelFit(std::int32_t Separation) : FSeparation(Separation) {}
  // True when no label at Pos fits, whatever its size (Pos lies inside the last label's half
  // room): nothing need be measured.
  bool Blocked(std::int32_t Pos) const;
  // Whether a label of Size pixels along the axis fits at Pos; Half is the room it takes on each
  // side when it is taken.
  bool Fits(std::int32_t Pos, std::int32_t Size, std::int32_t& Half) const;
  // The label at Pos that takes Half on each side is taken: the next ones keep clear of it.
  void Take(std::int32_t Pos, std::int32_t Half);

 private:
  std::int32_t FSeparation;
  bool FHavePrevious = false;
  std::int32_t FPreviousPos = 0;
  std::int32_t FPreviousHalf = 0;
};

}  // namespace zel
