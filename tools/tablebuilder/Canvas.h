#pragma once
// Canvas: an image laid over a rectangle of the table's plane, seen from above (x to
// the right, up the table at the top), that shapes are painted on in table units with
// smooth edges. Colours are red, green, blue from 0 to 1; each shape is laid over
// what is there with its opacity.

#include <array>
#include <vector>

#include "tools/tablebuilder/BitmapWriter.h"
#include "tools/tablebuilder/MeshBuilder.h"

using Rgb = std::array<float, 3>;

class Canvas {
public:
    // The image of width x height pixels spans x from left to right and z from
    // nearZ (the player's end, the image's bottom row) to farZ (its top row).
    Canvas(int width, int height, float left, float right, float nearZ, float farZ);

    // Every pixel coloured by a function of its middle's place on the table.
    template <class Shade>
    void shade(Shade colourAt) {
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const Rgb colour = colourAt(placeOf(static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f));
                for (int c = 0; c < 3; ++c) pixels[index(column, row) + c] = colour[c];
            }
        }
    }

    // A polygon (any simple outline, convex or not).
    void fill(const std::vector<PlanePoint>& outline, const Rgb& colour, float opacity);
    // A line of the given width (table units) with round ends.
    void stroke(const PlanePoint& from, const PlanePoint& to, float width, const Rgb& colour, float opacity);
    void disc(const PlanePoint& centre, float radius, const Rgb& colour, float opacity);
    // A ring between two radii.
    void ring(const PlanePoint& centre, float inner, float outer, const Rgb& colour, float opacity);

    RgbImage image() const;

private:
    PlanePoint placeOf(float column, float row) const;  // pixel coordinates (0 at the left and the top)
    float columnOf(float x) const;
    float rowOf(float z) const;
    std::size_t index(int column, int row) const { return (static_cast<std::size_t>(row) * columns + column) * 3; }
    // Lays the colour over every pixel of the bounding rectangle (table units) as far as
    // coverage(pixel) (0 to 1) says.
    template <class Coverage>
    void paint(PlanePoint low, PlanePoint high, const Rgb& colour, float opacity, Coverage coverage);
    // How much of a pixel lies within `distance` of a shape whose edge is at `reach`
    // from the pixel's middle: a ramp one pixel wide across the edge.
    float edgeCoverage(float distance, float reach) const;

    int columns, rows;
    float left, right, nearZ, farZ;
    float pixelSize;  // table units across a pixel, the mean of its two sides
    std::vector<float> pixels;
};
