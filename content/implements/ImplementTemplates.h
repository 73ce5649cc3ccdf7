#pragma once
// The farm's implements, trailers and combine headers, as templates built from procedural low-poly
// parts. Each root carries a rigid body and an ImplementController; its hitch point is the child
// "Hitch/InputAttacherJoint", tagged as its kind of hitch needs:
//
//   "Plough"          Plow, mounted ("implement"): four bodies on a beam, a depth wheel; paints Plow.
//   "Cultivator"      Cultivator, mounted ("implement"): two rows of spring tines and a crumbler roller.
//   "Planter"         Planter, mounted ("implement"): four maize row units with hoppers; markers that
//                     fold out while it works; paints PlantedRow.
//   "BeetDrill"       Planter, mounted ("implement"): the planter's frame with six sugar beet row units;
//                     sows beet only; paints PlantedRow.
//   "Seeder"          Seeder, trailed ("trailerLow"): a wide hopper on tandem wheels, a coulter bar that
//                     lowers while it works; paints Sow.
//   "TippingTrailer"  Trailer ("trailer"): a box with sides on a tandem axle, a rear hitch (AttacherJoint,
//                     tag "trailer") that takes a further trailer, and a grain load display.
//   "SecondTrailer"   Trailer ("trailer"): a smaller box trailer with a load display, no rear hitch.
//   "BaleTrailer"     BaleTrailer ("trailerLow"): a flat bale deck on a tandem axle; its work button
//                     loads the bales within reach (BaleLoader, eight places) and unloads them at the
//                     straw stack.
//   "Baler"           Baler ("trailerLow"): a big square baler on a tandem axle; its pick-up lifts the
//                     swaths under it and a bale drops behind it for every chamber full; paints nothing.
//   "Bale"            a big square bale of straw (Bale), a body of its own on the "bale" layer.
//   "GrainHeader"     Cutter ("cutter"): a 5 m grain platform with a turning reel.
//   "MaizeHeader"     MaizeCutter ("cutter"): a four-row maize header with gathering drums.
//
// Mounted implements and headers stand on telescopic legs that their "moveSupport" clip pulls up on
// attach; trailed ones stand on their wheels, held by the parked brake, and a jack under the drawbar.
// Hitch heights fit the two tractors' bottom arms (about 0.55 to 0.7 m at rest) and drawbars (0.4 to
// 0.5 m), and the combine's header mount (1.35 m).

namespace engine {
class Template;
}

namespace farming {

const engine::Template& PloughTemplate();
const engine::Template& CultivatorTemplate();
const engine::Template& PlanterTemplate();
const engine::Template& BeetDrillTemplate();
const engine::Template& SeederTemplate();
const engine::Template& TippingTrailerTemplate();
const engine::Template& SecondTrailerTemplate();
const engine::Template& BaleTrailerTemplate();
const engine::Template& BalerTemplate();
const engine::Template& BaleTemplate();
const engine::Template& GrainHeaderTemplate();
const engine::Template& MaizeHeaderTemplate();

} // namespace farming
