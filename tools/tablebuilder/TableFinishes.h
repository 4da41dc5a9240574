#pragma once
// The finish of the table's materials, so that each reads as what it is: metal for
// the walls, rails and plunger (a bright, tight highlight), plastic for the guides,
// bumpers, slingshots, flippers, targets and ramp (a softer one), and black rubber,
// which hardly shines, for the post between the flippers and the slingshots' frames.
// The highlight's tightness is the material's first number (the game's shininess).

#include "tools/tablebuilder/Table.h"

// Gives the table's materials, found by name, their finish, and the rubber parts'
// meshes, found by name, a rubber material of their own (appended to the materials).
void giveFinishes(Table& table);
