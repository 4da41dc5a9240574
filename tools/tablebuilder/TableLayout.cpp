// The table, described piece by piece from the player's end up. Coordinates: x to
// the right (0 to 11), z up the table (0 at the player, -20 at the top), y up; the
// ball rolls towards +z. See TableFrame.h for the points the game fixes.

#include <cmath>
#include <utility>

#include "tools/tablebuilder/RampBuilder.h"
#include "tools/tablebuilder/Table.h"
#include "table/TableFrame.h"
#include "tools/tablebuilder/TableFinishes.h"
#include "tools/tablebuilder/TableInserts.h"

namespace {
namespace frame = table_frame;

constexpr float kPi = 3.14159265f;
constexpr float radians(float degrees) { return degrees * kPi / 180.0f; }

constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};
constexpr Vector3 kUpTheTable{0.0f, 0.0f, -1.0f};

// Walls are 0.8 high: the ball's top is at 0.471, so it can never pass over one.
// Guides stand lower and bumpers higher, so that each kind shows at a glance.
constexpr float kWallHeight = 0.8f;
constexpr float kGuideHeight = 0.6f;
constexpr float kBumperHeight = 1.0f;
// Free-standing walls are thin slabs closed at their ends: a ball running exactly
// along a wall of no thickness would pass straight through its end.
constexpr float kWallThickness = 0.05f;
// Facets per quarter arc of the outer wall: 5.6 degrees between facets keeps the ball
// running along the inside of an arc with small, even bounces.
constexpr int kArcFacets = 16;
// Facets around a pop bumper.
constexpr int kBumperSides = 16;

enum MaterialNumber : int {
    kPlayfieldMaterial,
    kWallMaterial,
    kFlipperMaterial,
    kPopBumperMaterial,
    kSlingshotMaterial,
    kRampMaterial,
    kRailMaterial,
    kTargetMaterial,
    kPlungerMaterial,
    kMarkerMaterial,
    kGuideMaterial,
    kBankMaterial,
    kOutlaneMarkMaterial,
    kInlaneMarkMaterial,
    kGateMaterial,
};
constexpr int kNoMaterial = -1;

// ---------------------------------------------------------------------------------
// Materials. The scene has a strong white ambient light (0.8) and three white
// directional lights, so the ambient part is kept low and the colour lives in the
// diffuse part: surfaces keep their hue instead of washing out to white.

constexpr float kAmbientShare = 0.3f;
constexpr float kDiffuseShare = 0.8f;
constexpr Colour kSpecular{0.35f, 0.35f, 0.35f, 1.0f};
constexpr Colour kNoGlow{0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kShininess = 32.0f;

MaterialEntry material(std::string name, const Colour& colour, const Colour& glow, std::string texture = {}) {
    MaterialEntry entry;
    entry.name = std::move(name);
    entry.ambient = {colour[0] * kAmbientShare, colour[1] * kAmbientShare, colour[2] * kAmbientShare, 1.0f};
    entry.diffuse = {colour[0] * kDiffuseShare, colour[1] * kDiffuseShare, colour[2] * kDiffuseShare, 1.0f};
    entry.specular = kSpecular;
    entry.glow = glow;
    entry.shininess = kShininess;
    entry.textureFile = std::move(texture);
    return entry;
}

std::vector<MaterialEntry> tableMaterials() {
    // In the order of MaterialNumber.
    return {
        material("Playfield", {0.12f, 0.25f, 0.55f, 1.0f}, kNoGlow, kPlayfieldTextureFile),
        material("Walls", {0.78f, 0.78f, 0.84f, 1.0f}, kNoGlow),
        material("Flippers", {0.95f, 0.93f, 0.85f, 1.0f}, kNoGlow),
        material("PopBumpers", {0.85f, 0.12f, 0.10f, 1.0f}, {1.0f, 0.85f, 0.3f, 1.0f}),
        material("Slingshots", {0.95f, 0.55f, 0.10f, 1.0f}, {1.0f, 1.0f, 0.6f, 1.0f}),
        material("Ramp", {0.20f, 0.75f, 0.35f, 1.0f}, kNoGlow),
        material("RampRails", {0.85f, 0.85f, 0.90f, 1.0f}, kNoGlow),
        material("Target", {1.0f, 0.85f, 0.10f, 1.0f}, kNoGlow),
        material("Plunger", {0.40f, 0.40f, 0.45f, 1.0f}, kNoGlow),
        material("Marker", {1.0f, 1.0f, 1.0f, 1.0f}, kNoGlow),
        material("Guides", {0.15f, 0.75f, 0.80f, 1.0f}, kNoGlow),
        material("TargetBank", {0.55f, 0.25f, 0.75f, 1.0f}, kNoGlow),
        material("OutlaneMarks", {0.95f, 0.15f, 0.15f, 1.0f}, kNoGlow),
        material("InlaneMarks", {0.55f, 0.95f, 0.25f, 1.0f}, kNoGlow),
        material("Gate", {0.90f, 0.90f, 0.95f, 1.0f}, kNoGlow),
    };
}

// ---------------------------------------------------------------------------------
// The two halves of the lower table mirror each other about the line midway between
// the flipper pivots.

constexpr float kCentreLineX = (frame::kLeftPivot.x + frame::kRightPivot.x) / 2.0f;

PlanePoint mirrored(const PlanePoint& p) { return {2.0f * kCentreLineX - p.x, p.z}; }

// A mirrored polyline is walked the other way, so that its left stays its left (a
// slab's slanted ends turn the ball to the walking direction's left).
std::vector<PlanePoint> mirrored(const std::vector<PlanePoint>& points) {
    std::vector<PlanePoint> out;
    for (auto p = points.rbegin(); p != points.rend(); ++p) out.push_back(mirrored(*p));
    return out;
}

PlanePoint onCircle(const PlanePoint& centre, float radius, float angle) {
    return {centre.x + radius * std::cos(angle), centre.z - radius * std::sin(angle)};
}

PlanePoint along(const PlanePoint& from, float angle, float distance) { return onCircle(from, distance, angle); }

// A wall from p to q facing away from `inside`, a point on its other side.
void wallFacingAway(MeshBuilder& mesh, const PlanePoint& p, const PlanePoint& q, const PlanePoint& inside) {
    const PlanePoint left = leftOf(directionBetween(p, q));
    const float insideSide = left.x * (inside.x - p.x) + left.z * (inside.z - p.z);
    mesh.wall({p, q}, 0.0f, kWallHeight, insideSide > 0.0f ? WallSides::right : WallSides::left);
}

// A polygon of `sides` corners round a circle, the first at angle `from`.
std::vector<PlanePoint> roundOutline(const PlanePoint& centre, float radius, int sides, float from = 0.0f) {
    std::vector<PlanePoint> outline = arcPoints(centre, radius, from, from + 2.0f * kPi, sides);
    outline.pop_back();  // the last point closes the circle onto the first
    return outline;
}

// A post capping the point where walls end or meet. Where a ball meets the end of a
// wall, or a corner between two walls, from beyond both, it is turned by one wall's
// own facing and may slide into the other's back; a post there meets it first,
// facing it, and turns it away. No side of the post, and no corner between two
// sides, faces straight up the table: a ball falling onto its top is always turned
// to one side and rolls off instead of coming to rest there.
constexpr float kPostRadius = 0.07f;  // its sides stay outside a slab's slanted end (0.056 from its tip)
constexpr int kPostSides = 8;
constexpr float kPostFirstCorner = radians(7.5f);  // sides face 30, 75, 120 ... degrees

void post(MeshBuilder& mesh, const PlanePoint& centre, float height, float radius = kPostRadius) {
    mesh.prism(roundOutline(centre, radius, kPostSides, kPostFirstCorner), 0.0f, height, false);
}

// ---------------------------------------------------------------------------------
// Flippers: closed tapered bars around the arm from pivot to tip, a round end 0.2
// across at the pivot and 0.1 across at the tip, 0.5 high.

constexpr float kFlipperPivotRadius = 0.1f;
constexpr float kFlipperTipRadius = 0.05f;
constexpr float kFlipperHeight = 0.5f;
constexpr int kFlipperPivotFacets = 8;  // around the half circle at the pivot
constexpr int kFlipperTipFacets = 4;    // around the half circle at the tip

std::vector<PlanePoint> flipperOutline(const PlanePoint& pivot, const PlanePoint& tip) {
    const PlanePoint arm = directionBetween(pivot, tip);
    const float armAngle = std::atan2(-arm.z, arm.x);
    std::vector<PlanePoint> outline;
    for (int i = 0; i <= kFlipperPivotFacets; ++i) {
        const float turn = kPi / 2.0f + kPi * static_cast<float>(i) / kFlipperPivotFacets;
        outline.push_back(onCircle(pivot, kFlipperPivotRadius, armAngle + turn));
    }
    for (int i = 0; i <= kFlipperTipFacets; ++i) {
        const float turn = -kPi / 2.0f + kPi * static_cast<float>(i) / kFlipperTipFacets;
        outline.push_back(onCircle(tip, kFlipperTipRadius, armAngle + turn));
    }
    return outline;
}

BuiltMesh flipper(const char* name, const PlanePoint& pivot, const PlanePoint& tip) {
    MeshBuilder mesh("flp", name, kFlipperMaterial);
    mesh.prism(flipperOutline(pivot, tip), 0.0f, kFlipperHeight, true);
    return std::move(mesh).finish();
}

// ---------------------------------------------------------------------------------
// Inlanes and outlanes. On the left, from the outer wall inwards: the outlane (x 0
// to 1), the divider, the inlane (which holds the ramp's landing) and the slingshot.
// The divider bends at its foot into the inlane's lower guide, which runs down to the
// flipper's pivot end. The right side is the mirror image but for its divider and
// slingshot top (see LaneSide).

constexpr float kDividerTopZ = -6.8f;
// The guide falls towards the flipper at 35 degrees, a little steeper than the
// flipper at rest (25 degrees), so a ball runs over the pivot end onto the flipper.
constexpr float kGuideSlope = radians(35.0f);
// The guide ends this far outside the flipper's round pivot end, just past the top of
// it (angles about the pivot count from +x towards the top of the table). A ball there
// would balance on the round end's top; with the guide's end over it, a ball coming
// off the guide lands on the flipper's upper side, which falls away, and rolls on.
// The swinging flipper's upper side passes below the guide's end at every angle, and
// the gap is too narrow for a ball (0.42 across) to slip through.
constexpr float kGuideGapAtPivot = 0.05f;
constexpr float kGuideEndAngle = radians(100.0f);

// The slingshot: its inner side bounds the inlane, its lower side runs parallel to the
// guide one channel width above it, and its long side faces the middle of the table.
constexpr float kSlingshotInnerX = 2.35f;
constexpr float kInlaneChannelWidth = 0.6f;
constexpr float kSlingshotLowerSide = 0.9f;

// What differs between the two sides, given for the right side as the mirror image of
// the left (x measured from the left outer wall).
struct LaneSide {
    // Where the divider stands, which sets the outlane's width. The right outlane ends at
    // the launcher lane's wall, 0.085 inside the mirror of the left outer wall, and its
    // divider stands further out still (at x 9.24): balls rebounding from the target banks
    // above it come down that side, and with the left outlane's width the right one took
    // a third more balls than the left.
    float dividerX;
    // The slingshot's top. The kick adds speed along the ball's bounce, so a steep
    // kicking side throws a falling ball on down across the table towards the other
    // flipper's pivot end, and under that flipper when it is raised to meet the ball. A
    // lower top throws it flatter across. The right one, which takes the banks'
    // rebounds, stands lower (its kicking side at 64 degrees); the left one (at 71) no
    // lower than lets the right flipper's shots from its crook ride the ramp.
    float slingTopZ;
};
constexpr LaneSide kLeftSide{1.0f, -5.5f};
constexpr LaneSide kRightSide{0.775f, -4.8f};

struct LowerLeft {
    std::vector<PlanePoint> dividerAndGuide;  ///< divider top, divider foot, guide end
    PlanePoint slingTop;
    PlanePoint slingInnerFoot;
    PlanePoint slingOuterFoot;
};

// One side laid out as the left one; mirrored() turns the right side's into place.
LowerLeft lowerLeft(const LaneSide& lanes) {
    const PlanePoint guideEnd = along(frame::kLeftPivot, kGuideEndAngle, kFlipperPivotRadius + kGuideGapAtPivot);
    const PlanePoint downGuide{std::cos(kGuideSlope), std::sin(kGuideSlope)};
    const float guideRun = (guideEnd.x - lanes.dividerX) / downGuide.x;
    const PlanePoint dividerFoot = offsetBy(guideEnd, downGuide, -guideRun);

    const PlanePoint channelTop = offsetBy(dividerFoot, leftOf(downGuide), kInlaneChannelWidth);
    const PlanePoint slingInnerFoot = offsetBy(channelTop, downGuide, (kSlingshotInnerX - channelTop.x) / downGuide.x);
    return {{{lanes.dividerX, kDividerTopZ}, dividerFoot, guideEnd},
            {kSlingshotInnerX, lanes.slingTopZ},
            slingInnerFoot,
            offsetBy(slingInnerFoot, downGuide, kSlingshotLowerSide)};
}

LowerLeft laidOut(bool right) { return lowerLeft(right ? kRightSide : kLeftSide); }

BuiltMesh inlaneGuides() {
    MeshBuilder mesh("pln", "InlaneGuides", kGuideMaterial);
    for (bool right : {false, true}) {
        const std::vector<PlanePoint>& guide = laidOut(right).dividerAndGuide;
        mesh.slab(right ? mirrored(guide) : guide, kWallThickness, 0.0f, kGuideHeight);
        // The divider's top, where balls falling down the outer lanes land.
        post(mesh, right ? mirrored(guide.front()) : guide.front(), kGuideHeight);
    }
    return std::move(mesh).finish();
}

// The two sides of each slingshot that do not kick: plain walls.
BuiltMesh slingshotFrames() {
    MeshBuilder mesh("pln", "SlingshotFrames", kWallMaterial);
    for (bool right : {false, true}) {
        const LowerLeft left = laidOut(right);
        const auto side = [right](const PlanePoint& p) { return right ? mirrored(p) : p; };
        wallFacingAway(mesh, side(left.slingTop), side(left.slingInnerFoot), side(left.slingOuterFoot));
        wallFacingAway(mesh, side(left.slingInnerFoot), side(left.slingOuterFoot), side(left.slingTop));
        // Posts at the two corners that face the playfield; one at the inner foot would
        // stand into the inlane and hold back a ball rolling down it onto the flipper.
        for (const PlanePoint& corner : {left.slingTop, left.slingOuterFoot}) post(mesh, side(corner), kWallHeight);
    }
    return std::move(mesh).finish();
}

// The kicking side of a slingshot and its top, which glows when it kicks.
BuiltMesh slingshot(const char* name, bool right) {
    const LowerLeft left = laidOut(right);
    const auto side = [right](const PlanePoint& p) { return right ? mirrored(p) : p; };
    MeshBuilder mesh("bmp", name, kSlingshotMaterial);
    wallFacingAway(mesh, side(left.slingTop), side(left.slingOuterFoot), side(left.slingInnerFoot));
    mesh.cap({side(left.slingTop), side(left.slingInnerFoot), side(left.slingOuterFoot)}, kWallHeight, kUp);
    return std::move(mesh).finish();
}

// A post above the gap between the flipper tips. A ball coming straight down the
// middle, which would pass between the tips untouched, meets it and is turned onto one
// of the flippers. It stands clear of everything a ball could be held against: the
// lowered tips are 0.81 away, the raised ones 0.80, so a ball (0.42 across) passes
// either way, and no side of it faces straight up the table, so a ball landing on its
// top rolls off. The swinging tips pass 0.14 from it, too close for a ball between.
// Its size sets how many balls it saves: 0.13 in radius, it saved so many that one
// aimed ball in twenty was still in play after five minutes; with none, aimed balls
// lasted a median 17 s.
constexpr PlanePoint kCentrePost{kCentreLineX, -2.6f};
constexpr float kCentrePostRadius = 0.09f;

BuiltMesh centrePost() {
    MeshBuilder mesh("pln", "CentrePost", kWallMaterial);
    post(mesh, kCentrePost, kWallHeight, kCentrePostRadius);
    return std::move(mesh).finish();
}

// ---------------------------------------------------------------------------------
// The drain, the outer wall and the launcher lane.

// The hole lies across the bottom behind the flippers; everything that passes the
// flippers or leaves by an outlane meets it.
constexpr float kDrainZ = -0.3f;
// The launcher lane: a wall at x 9.95 from the bottom up to z -14.5; the lane between
// it and the outer wall holds the ball starts (x 10.3 and 10.5).
constexpr float kLaneWallX = 9.95f;
constexpr float kLaneWallTopZ = -14.5f;
// The plunger plate faces up the lane just below the new-ball start (z -2.0), so a
// new ball rolls the 0.09 onto it and rests.
constexpr float kPlungerZ = -1.7f;
// The outer wall stands above the highest a ball can be: on top of the ramp (0.2) its
// top is at 0.671.
constexpr float kOuterWallHeight = 1.6f;
// Quarter arcs at the top corners, from the lane's top round to the top wall.
constexpr float kTopArcRadius = 3.0f;

BuiltMesh drain() {
    MeshBuilder mesh("hol", "Drain", kNoMaterial);
    mesh.quad({frame::kLeftX, 0.0f, kDrainZ}, {kLaneWallX, 0.0f, kDrainZ}, {kLaneWallX, kWallHeight, kDrainZ},
              {frame::kLeftX, kWallHeight, kDrainZ}, kUpTheTable);
    return std::move(mesh).finish();
}

BuiltMesh plunger() {
    MeshBuilder mesh("lau", "Plunger", kPlungerMaterial);
    mesh.quad({kLaneWallX, 0.0f, kPlungerZ}, {frame::kRightX, 0.0f, kPlungerZ},
              {frame::kRightX, kWallHeight, kPlungerZ}, {kLaneWallX, kWallHeight, kPlungerZ}, kUpTheTable);
    return std::move(mesh).finish();
}

// The playfield's rim: up the left side, round the top-left arc, along the top, round
// the top-right arc and down the right side; clockwise as the player sees it, and
// convex.
std::vector<PlanePoint> playfieldRim() {
    const float arcLowZ = frame::kTopZ + kTopArcRadius;
    std::vector<PlanePoint> rim{{frame::kLeftX, frame::kBottomZ}};
    for (const PlanePoint& p : arcPoints({frame::kLeftX + kTopArcRadius, arcLowZ}, kTopArcRadius, kPi, kPi / 2.0f,
                                         kArcFacets)) {
        rim.push_back(p);
    }
    for (const PlanePoint& p : arcPoints({frame::kRightX - kTopArcRadius, arcLowZ}, kTopArcRadius, kPi / 2.0f, 0.0f,
                                         kArcFacets)) {
        rim.push_back(p);
    }
    rim.push_back({frame::kRightX, frame::kBottomZ});
    return rim;
}

BuiltMesh outerWall() {
    std::vector<PlanePoint> loop = playfieldRim();
    loop.push_back(loop.front());
    // Walking the rim clockwise, the playfield is on the right.
    MeshBuilder mesh("pln", "OuterWall", kWallMaterial);
    mesh.wall(loop, 0.0f, kOuterWallHeight, WallSides::right);
    return std::move(mesh).finish();
}

// The gate at the top of the launcher lane: one face across the lane, facing the top
// of the table. A face stops the ball only from the side it faces, so a launched ball
// passes up through it, and one that comes back down the lane from the top meets it
// and rolls off its lower end into the playfield: it never runs back down to the
// plunger. It falls from the outer wall to the left, steeply enough that a ball at
// rest on it rolls off, past the lane wall's top, which stands behind it and out of
// the reach of a ball rolling along its front. A launch too weak to carry the ball
// clear of the gate (its centre less than its radius beyond the face) falls back
// through it, as a ball too weak to lift a gate's flap would. It stands from just
// above the floor to just under the ball's top: a flap at the height of the ball's
// centre (0.261).
constexpr PlanePoint kGateLowEnd{9.6f, -14.78f};
constexpr PlanePoint kGateHighEnd{frame::kRightX, -15.5f};
constexpr float kGateBottom = 0.05f;
constexpr float kGateTop = 0.45f;

BuiltMesh shooterLaneGate() {
    MeshBuilder mesh("pln", "ShooterLaneGate", kGateMaterial);
    mesh.wall({kGateLowEnd, kGateHighEnd}, kGateBottom, kGateTop, WallSides::left);
    return std::move(mesh).finish();
}

BuiltMesh laneWall() {
    MeshBuilder mesh("pln", "LauncherLaneWall", kWallMaterial);
    mesh.slab({{kLaneWallX, frame::kBottomZ}, {kLaneWallX, kLaneWallTopZ}}, kWallThickness, 0.0f, kWallHeight);
    // The post's lane side lies flush with the wall's: a launch from a ball resting
    // against the wall runs up along it, and a post standing out into the lane would
    // meet that ball from below at full speed.
    const float postReach = kPostRadius * std::cos(kPostFirstCorner);  // its corners nearest +x
    post(mesh, {kLaneWallX + kWallThickness / 2.0f - postReach, kLaneWallTopZ}, kWallHeight);
    // The gate's lower end stands free: a ball coming at it from the side meets this
    // post, not the end of a face that would let it slide along the face's front. The
    // post stands behind the face, its front side flush with it, so that a ball rolling
    // down the face rolls on over the post's rounded end instead of resting against it.
    const PlanePoint behindTheGate = leftOf(directionBetween(kGateHighEnd, kGateLowEnd));
    post(mesh, offsetBy(kGateLowEnd, behindTheGate, kPostRadius), kGateTop);
    return std::move(mesh).finish();
}

// The outlanes' danger. On the left the ramp's return leg closes the inlane from
// above, so the channel between it and the outer wall leads to the outlane alone: a
// ball falling across the upper left past the ramp's U (see the guides at the top)
// goes down it. On the right a guard hangs from the launcher lane's wall under the
// lower bank, whose front throws balls that come across the table down to the right;
// the gap between the guard's foot and the divider's top lets some of them into the
// outlane. Where the foot stands sets the right outlane's share: 0.44 clear of the
// divider's top (just a ball's width, the gap facing across the table) it took next to
// none; with no guard, twice the left's; here the two take about the same.
constexpr PlanePoint kRightGuardFoot{9.47f, -7.45f};

// The top guide, one wall bent once, hanging from the top wall. Its upper part falls at
// 45 degrees: a launched ball that comes round the top-right arc and runs left along
// the top meets it and is turned down into the pop bumpers, instead of running on round
// the top-left arc and down the left channel to the outlane. Its lower part, right of
// the ramp's U and steeper, takes a launch too weak to reach the upper part, which falls
// off the top-right arc across the top towards the upper left, and turns it down past
// the bumpers towards the ramp's mouth. The two parts meet in one bend: two walls whose
// ends stood close left a ball room to wedge between them and sink into one.
constexpr PlanePoint kTopGuideTop{6.3f, frame::kTopZ};
constexpr PlanePoint kTopGuideBend{4.7f, frame::kTopZ + 1.6f};
constexpr PlanePoint kTopGuideFoot{3.95f, -17.2f};

// ---------------------------------------------------------------------------------
// Pop bumpers: three cylinders in a triangle in the upper middle, clear of the ramp.

constexpr float kBumperRadius = 0.45f;
// The first corner a quarter of a side round from +x, so that no side and no corner
// faces straight up or down the table: a ball falling straight onto a bumper whose
// top faced the top wall squarely would be kicked straight up, fall back from the wall
// onto the same spot and be kicked again for ever.
constexpr float kBumperFirstCorner = 2.0f * kPi / kBumperSides / 4.0f;

BuiltMesh popBumper(const char* name, const PlanePoint& centre) {
    MeshBuilder mesh("bmp", name, kPopBumperMaterial);
    mesh.prism(roundOutline(centre, kBumperRadius, kBumperSides, kBumperFirstCorner), 0.0f, kBumperHeight, false);
    return std::move(mesh).finish();
}

// ---------------------------------------------------------------------------------
// The 500-point standup target: two long plates, each standing just proud of the
// front of a bank against the lane wall. A bank is a wedge whose front faces the left
// flipper and whose top slopes down to the left, so that a ball falling from above
// meets the top and is turned back into the playfield.
struct Bank {
    PlanePoint foot;            ///< where the front meets the lane wall
    PlanePoint top;             ///< where the top side meets the lane wall
    PlanePoint frontDirection;  ///< from the foot along the front, up to the left
    float frontLength = 0.0f;
    float plateFrom = 0.0f;  ///< the plate's ends, along the front from the foot
    float plateTo = 0.0f;

    PlanePoint frontLeft() const { return offsetBy(foot, frontDirection, frontLength); }
};

// The lower bank stands above the right outlane and turns a ball coming down the lane
// wall away from it; the left flipper's shots from mid-arm go up and to the right onto
// its plate.
constexpr Bank kLowerBank{{kLaneWallX, -7.7f}, {kLaneWallX, -10.5f}, {-0.8f, -0.6f}, 2.0f, 0.12f, 1.88f};
// The upper bank, below the top of the lane wall, lies across the left flipper's
// hardest shots from its crook, which go up and to the right at 20 to 30 degrees: its
// front runs up to the left at 25 degrees (its direction is minus the cosine and the
// sine of that), so it faces back down their middle line. Its plate is long enough
// that the shots of two neighbouring steps of release timing (the aim moves 6 to 7
// degrees a step there) both go onto it, and it lies clear of the lower pop bumper,
// which takes the shots of the step before.
constexpr Bank kUpperBank{{kLaneWallX, -11.5f}, {kLaneWallX, -14.3f}, {-0.906308f, -0.422618f}, 2.9f, 0.8f, 2.75f};
constexpr Bank kBanks[] = {kLowerBank, kUpperBank};
// How far a plate stands in front of its bank: a ball meets the plate first, well
// outside the step's window for ties.
constexpr float kPlateStandOff = 0.01f;
constexpr float kTargetHeight = 0.6f;

BuiltMesh standupTarget() {
    MeshBuilder mesh("pln", "StandupTarget", kTargetMaterial);
    for (const Bank& bank : kBanks) {
        const PlanePoint out = leftOf(bank.frontDirection);  // walking up the front, the playfield is on the left
        const PlanePoint right = offsetBy(offsetBy(bank.foot, bank.frontDirection, bank.plateFrom), out, kPlateStandOff);
        const PlanePoint left = offsetBy(offsetBy(bank.foot, bank.frontDirection, bank.plateTo), out, kPlateStandOff);
        mesh.quad(atHeight(right, 0.0f), atHeight(left, 0.0f), atHeight(left, kTargetHeight),
                  atHeight(right, kTargetHeight), {out.x, 0.0f, out.z});
    }
    return std::move(mesh).finish();
}

BuiltMesh targetBankWalls() {
    MeshBuilder mesh("pln", "TargetBank", kBankMaterial);
    for (const Bank& bank : kBanks) {
        wallFacingAway(mesh, bank.foot, bank.frontLeft(), bank.top);
        wallFacingAway(mesh, bank.frontLeft(), bank.top, bank.foot);
        mesh.cap({bank.foot, bank.frontLeft(), bank.top}, kWallHeight, kUp);
    }
    return std::move(mesh).finish();
}

BuiltMesh outlaneGuards() {
    MeshBuilder mesh("pln", "OutlaneGuards", kGuideMaterial);
    mesh.slab({kRightGuardFoot, {kLaneWallX - kWallThickness / 2.0f, kLowerBank.foot.z}}, kWallThickness, 0.0f, kGuideHeight);
    // The foot stands free in the lane, where a ball coming across meets the slab's end.
    post(mesh, kRightGuardFoot, kGuideHeight);
    return std::move(mesh).finish();
}

// ---------------------------------------------------------------------------------
// The ramp. Its mouth spans the box that lifts the ball onto the ramp's height layer,
// as wide as the box's reach lets it be; it climbs gently up the table to 0.12,
// narrowing as it goes, turns left in a U climbing on to 0.2 and comes back along
// x 1.11 to 2.19, falling to the floor at its end in the left inlane, inside the box
// that puts the ball back on the floor. It stays lower than the ball's radius all the
// way: however far the step that lifts the ball onto the ramp's height layer, and the
// next, carry it (a double strike of the flippers can send it at 100 units/s), it
// rises by less than its radius. Since a ball on the floor could not pass under so low
// a ramp, its rails reach the floor along its whole length and no floor ball is ever
// under it.

// The mouth's rails stand just inside the lifting box's reach (0.211 beyond its
// sides), so that every ball between them is lifted, and every ball outside them is
// too far out to be. The box's reach lies behind a rail's full thickness.
constexpr float kRampMouthX = (frame::kRampLayerBox.min.x + frame::kRampLayerBox.max.x) / 2.0f;
constexpr float kRailThickness = 0.04f;
constexpr float kRampMouthMargin = 0.01f;  // units the rail's inner side stays inside the reach
constexpr float kRampMouthHalfWidth = (frame::kRampLayerBox.max.x - frame::kRampLayerBox.min.x) / 2.0f +
                                      BoundingBox::kMargin + frame::kBallRadius - kRampMouthMargin +
                                      kRailThickness / 2.0f;
// The mouth starts below the box, where no ball is lifted yet (the box below the ramp
// puts it back on the floor there), and its rails run straight up the table past the
// lifting part of the box before they narrow in.
constexpr float kRampMouthZ = -8.7f;
constexpr float kRampMouthTopZ = -9.3f;
// The up-leg narrows from the mouth to this width by the end of its low run: wide
// enough that a shot coming in a few degrees off its line crosses it at most once or
// twice on its way to the U. The U keeps that width; the return leg narrows to the
// width of its end, which lands in the left inlane, before it starts to fall.
constexpr float kRampHalfWidth = 0.54f;
constexpr float kRampUpLegHalfWidth = 0.7f;
constexpr float kRampReturnLegX = 1.65f;
// From the mouth the ramp runs lowest to here.
constexpr float kRampLowRunEndZ = -13.2f;
constexpr float kRampLowRunHeight = 0.08f;
// The up-leg runs straight up the table from the middle of the mouth, the line of the
// left flipper's shots from its crook; the right flipper's come in across it.
constexpr float kRampUpLegX = kRampMouthX;
constexpr float kRampTurnZ = -15.0f;
constexpr float kRampDescentZ = -11.0f;
constexpr float kRampEndZ = -4.75f;
// The ramp goes on climbing to this height at the U's start and to the top, below the
// ball's radius, at its end. The return leg comes down gently.
constexpr float kRampUpLegTopHeight = 0.12f;
constexpr float kRampHeight = 0.2f;
constexpr float kRampEndHeight = 0.04f;
static_assert(kRampHeight < frame::kBallRadius, "a ball lifted onto the ramp anywhere rises by less than its radius");
// Treads per slope. A step of at most 0.04 keeps a riser's top out of the reach
// (0.209) of a ball riding 0.261 above the tread on top of it, even where the height
// map blends the two treads and lowers the ball by up to one step.
constexpr int kRampMouthTreads = 1;
constexpr int kRampLowRunTreads = 7;
constexpr int kRampClimbTreads = 6;
constexpr int kRampTurnTreads = 24;
constexpr int kRampDescentTreads = 28;
// Below this height a ball on the floor (its top at 0.471, its reach 0.209 about its
// centre at 0.261) would catch on the ramp: there the ramp has no risers, and its
// rails go down to the floor. The whole ramp lies below it.
constexpr float kRampLowHeight = 0.6f;
// Along the whole up-leg the rails reach the floor whatever the ramp's height: a ball
// is lifted onto the ramp's height layer after the step that takes it into the
// lifting box, and inside these fences even a hard shot stays on the ramp.
constexpr std::size_t kRampUpLegTreads = kRampMouthTreads + kRampLowRunTreads + kRampClimbTreads;
// The rails stand 0.5 above the treads: the ball's top is 0.471 above them, and the
// rail's top edge stays beyond its reach (0.209 from its centre, 0.261 up). Low
// rails let the ball be seen riding the U from the player's end.
constexpr float kRailHeight = 0.5f;
// The U turns about the point midway between its legs.
constexpr PlanePoint kRampTurnCentre{(kRampUpLegX + kRampReturnLegX) / 2.0f, kRampTurnZ};
// The post in the middle of the U stands over the inner rail, its sides (0.924 of its
// radius out) just outside the rail there.
constexpr float kRampTurnRadius = (kRampUpLegX - kRampReturnLegX) / 2.0f;
constexpr float kRampTurnPostRadius = (kRampTurnRadius - kRampUpLegHalfWidth + kRailThickness) / 0.92f;
// Below the mouth the rails open out into a funnel that takes in shots which would
// just miss the mouth and turns them in at a glancing angle, so that they keep the
// speed to ride the ramp. The left rail comes down onto the return leg's rail, which
// closes the funnel's side with no end for a ball to meet; the right one ends in a
// post.
constexpr PlanePoint kFunnelLeftFoot{kRampReturnLegX + kRampHalfWidth, -7.9f};
constexpr PlanePoint kFunnelRightFoot{5.05f, -7.0f};

RampBuilder rampPath() {
    const PlanePoint mouth{kRampMouthX, kRampMouthZ};
    const PlanePoint mouthTop{kRampMouthX, kRampMouthTopZ};
    const PlanePoint lowRunEnd{kRampUpLegX, kRampLowRunEndZ};
    const float lowStep = kRampLowRunHeight / (kRampMouthTreads + kRampLowRunTreads);
    const float climbStep = (kRampUpLegTopHeight - kRampLowRunHeight) / kRampClimbTreads;
    const float descentStep = (kRampHeight - kRampEndHeight) / kRampDescentTreads;
    RampBuilder ramp(mouth, directionBetween(mouth, mouthTop), kRampMouthHalfWidth);
    ramp.straight(mouthTop, {kRampMouthTreads, lowStep, lowStep});
    ramp.straight(lowRunEnd, {kRampLowRunTreads, 2.0f * lowStep, kRampLowRunHeight}, kRampUpLegHalfWidth);
    ramp.straight({kRampUpLegX, kRampTurnZ}, {kRampClimbTreads, kRampLowRunHeight + climbStep, kRampUpLegTopHeight});
    ramp.turnLeft(kRampTurnCentre, kPi,
                  {kRampTurnTreads, kRampUpLegTopHeight + (kRampHeight - kRampUpLegTopHeight) / kRampTurnTreads,
                   kRampHeight});
    ramp.straight({kRampReturnLegX, kRampDescentZ}, {1, kRampHeight, kRampHeight}, kRampHalfWidth);
    ramp.straight({kRampReturnLegX, kRampEndZ}, {kRampDescentTreads, kRampHeight - descentStep, kRampEndHeight});
    return ramp;
}

BuiltMesh rampSurface() {
    MeshBuilder mesh("rmp", "Ramp", kRampMaterial);
    rampPath().buildSurface(mesh, kRampLowHeight);
    return std::move(mesh).finish();
}

BuiltMesh rampRails() {
    MeshBuilder mesh("pln", "RampRails", kRailMaterial);
    rampPath().buildRails(mesh, {.height = kRailHeight,
                                 .thickness = kRailThickness,
                                 .lowHeight = kRampLowHeight,
                                 .fencedTreads = kRampUpLegTreads,
                                 .leftFlareFoot = kFunnelLeftFoot,
                                 .rightFlareFoot = kFunnelRightFoot});
    // The funnel's right foot (its left one lies within the return leg's rail), the
    // rails' ends where the ball leaves the ramp, and the middle of the U, where the
    // inner rail's top corner faces straight up the table: a ball that runs out of
    // speed in the U falls back onto it, and would balance there.
    post(mesh, kFunnelRightFoot, kRailHeight + kRampLowRunHeight);
    for (float side : {-kRampHalfWidth, kRampHalfWidth}) {
        post(mesh, {kRampReturnLegX + side, kRampEndZ}, kRampEndHeight + kRailHeight);
    }
    post(mesh, kRampTurnCentre, kWallHeight, kRampTurnPostRadius);
    // The top of the U's outer rail, whose top corner faces straight up the table: a
    // ball falling onto it from the upper left would balance there. The post turns it
    // off to one side: down the channel on the left, or down past the up-leg.
    post(mesh, onCircle(kRampTurnCentre, kRampTurnRadius + kRampUpLegHalfWidth, kPi / 2.0f), kWallHeight);
    return std::move(mesh).finish();
}

BuiltMesh topGuide() {
    MeshBuilder mesh("pln", "TopGuide", kGuideMaterial);
    mesh.slab({kTopGuideFoot, kTopGuideBend, kTopGuideTop}, kWallThickness, 0.0f, kGuideHeight);
    post(mesh, kTopGuideFoot, kGuideHeight);
    return std::move(mesh).finish();
}

// ---------------------------------------------------------------------------------
// The bumper lane: the right flipper's shot from its crook goes up and to the left,
// between the ramp's up-leg and this guide, and on into the pop bumpers. The up-leg's
// right rail is the lane's left side; the guide, its right side, runs up the line of
// those shots (6 degrees left of straight up) from where the left flipper's shots to
// the target banks have passed it, up to the box the game tests for the shot
// (TableFrame.h), which spans the lane's top.
constexpr PlanePoint kBumperLaneGuideFoot{6.1f, -10.0f};
constexpr PlanePoint kBumperLaneGuideTop{5.72f, -12.6f};

BuiltMesh bumperLaneGuide() {
    MeshBuilder mesh("pln", "BumperLaneGuide", kGuideMaterial);
    mesh.slab({kBumperLaneGuideFoot, kBumperLaneGuideTop}, kWallThickness, 0.0f, kGuideHeight);
    post(mesh, kBumperLaneGuideFoot, kGuideHeight);
    post(mesh, kBumperLaneGuideTop, kGuideHeight);
    return std::move(mesh).finish();
}

// ---------------------------------------------------------------------------------
// The floor and the orientation mark.

BuiltMesh playfield() {
    MeshBuilder mesh("pln", "Playfield", kPlayfieldMaterial);
    mesh.cap(playfieldRim(), 0.0f, kUp);
    return std::move(mesh).finish();
}

// The game takes the table's normal from this mesh's first triangle, so it must face
// exactly up: its corners share one height and are exact binary fractions, which
// makes the normal come out as (0, 1, 0) to the last bit. It is drawn as an arrow up
// the table between the flippers, just above the floor so that it shows.
constexpr float kMarkerHeight = 0.002f;

BuiltMesh orientationMark() {
    MeshBuilder mesh("orn", "BoardOrientation", kMarkerMaterial);
    mesh.triangle({4.75f, kMarkerHeight, -0.5f}, {5.25f, kMarkerHeight, -0.5f}, {5.0f, kMarkerHeight, -1.5f}, kUp);
    return std::move(mesh).finish();
}
// Arrows painted on the floor down the lanes beside the flippers, like the mark: red
// down the outlanes, which drain, green down the inlanes, which lead to the flippers.
constexpr float kArrowLength = 0.7f;
constexpr float kArrowHalfWidth = 0.16f;
constexpr PlanePoint kOutlaneArrowTip{0.5f, -3.2f};
constexpr PlanePoint kInlaneArrowTip{2.55f, -3.4f};

void arrow(MeshBuilder& mesh, const PlanePoint& tip, const PlanePoint& pointing) {
    const PlanePoint back = offsetBy(tip, pointing, -kArrowLength);
    const PlanePoint side = leftOf(pointing);
    mesh.triangle(atHeight(tip, kMarkerHeight), atHeight(offsetBy(back, side, kArrowHalfWidth), kMarkerHeight),
                  atHeight(offsetBy(back, side, -kArrowHalfWidth), kMarkerHeight), kUp);
}

BuiltMesh laneMarks(const char* name, int materialNumber, const PlanePoint& leftTip, const PlanePoint& pointing) {
    MeshBuilder mesh("pln", name, materialNumber);
    arrow(mesh, leftTip, pointing);
    arrow(mesh, mirrored(leftTip), {-pointing.x, pointing.z});
    return std::move(mesh).finish();
}
}  // namespace

Table buildTable() {
    Table table;
    table.materials = tableMaterials();
    table.meshes.push_back(playfield());
    table.meshes.push_back(orientationMark());
    table.meshes.push_back(standupTarget());  // mesh 2: the 500-point target
    table.meshes.push_back(flipper("LeftFlipperMesh", frame::kLeftPivot, frame::kLeftTip));
    table.meshes.push_back(flipper("RightFlipperMesh", frame::kRightPivot, frame::kRightTip));
    table.meshes.push_back(plunger());
    table.meshes.push_back(drain());
    table.meshes.push_back(outerWall());
    table.meshes.push_back(laneWall());
    table.meshes.push_back(topGuide());
    table.meshes.push_back(inlaneGuides());
    table.meshes.push_back(outlaneGuards());
    table.meshes.push_back(slingshotFrames());
    table.meshes.push_back(slingshot("LeftSlingshot", false));
    table.meshes.push_back(slingshot("RightSlingshot", true));
    table.meshes.push_back(popBumper("PopBumperLeft", {5.3f, -15.5f}));
    table.meshes.push_back(popBumper("PopBumperRight", {7.3f, -15.5f}));
    table.meshes.push_back(popBumper("PopBumperLower", {6.3f, -13.5f}));
    table.meshes.push_back(targetBankWalls());
    table.meshes.push_back(rampSurface());
    table.meshes.push_back(rampRails());
    table.meshes.push_back(laneMarks("OutlaneMarks", kOutlaneMarkMaterial, kOutlaneArrowTip, {0.0f, 1.0f}));
    table.meshes.push_back(laneMarks("InlaneMarks", kInlaneMarkMaterial, kInlaneArrowTip, {std::cos(kGuideSlope), std::sin(kGuideSlope)}));
    table.meshes.push_back(centrePost());
    table.meshes.push_back(shooterLaneGate());
    table.meshes.push_back(bumperLaneGuide());
    giveFinishes(table);
    addInserts(table);
    return table;
}
