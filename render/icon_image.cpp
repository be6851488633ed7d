#include "render/icon_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>

#include "render/lattice_hash.h"

namespace render {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// Shapes are signed distances in pixels (negative inside), x right, y down.
float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

float RoundBox(vec2 p, vec2 c, vec2 half, float radius) {
    const vec2 q = glm::abs(p - c) - half + vec2(radius);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Capsule(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    const float h = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

float Ellipse(vec2 p, vec2 c, vec2 radii) {
    // Close enough near the edge for shading, exact in sign.
    const vec2 q = (p - c) / radii;
    const float k = glm::length(q);
    return (k - 1.0f) * std::min(radii.x, radii.y);
}

// A trapezoid about `c`, half height `he` down its axis: half width `top` above, `bottom` below.
float Trapezoid(vec2 p, vec2 c, float top, float bottom, float he) {
    p -= c;
    const vec2 k1(bottom, he), k2(bottom - top, 2.0f * he);
    p.x = std::abs(p.x);
    const vec2 ca(p.x - std::min(p.x, p.y < 0.0f ? top : bottom), std::abs(p.y) - he);
    const vec2 cb = p - k1 + k2 * glm::clamp(glm::dot(k1 - p, k2) / glm::dot(k2, k2), 0.0f, 1.0f);
    const float s = cb.x < 0.0f && ca.y < 0.0f ? -1.0f : 1.0f;
    return s * std::sqrt(std::min(glm::dot(ca, ca), glm::dot(cb, cb)));
}

// A five-pointed star, one point up, outer radius `r`, inner points at `r * inner`.
float Star(vec2 p, vec2 c, float r, float inner) {
    p = p - c;
    p.y = -p.y;
    const vec2 k1(0.809017f, -0.587785f), k2(-k1.x, k1.y);
    p.x = std::abs(p.x);
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::abs(p.x);
    p.y -= r;
    const vec2 ba = inner * vec2(-k1.y, k1.x) - vec2(0, 1);
    const float h = glm::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
    return glm::length(p - ba * h) * (p.y * ba.x - p.x * ba.y < 0 ? -1.0f : 1.0f);
}

// Turns `p` about `c` into a shape's own frame, the frame turned `degrees` clockwise on screen.
vec2 Turn(vec2 p, vec2 c, float degrees) {
    const float a = glm::radians(degrees), cs = std::cos(a), sn = std::sin(a);
    const vec2 d = p - c;
    return {d.x * cs + d.y * sn, -d.x * sn + d.y * cs};
}

// Where light comes from: the top left, as the eye expects of a raised shape.
const vec2 kLight = glm::normalize(vec2(-1.0f, -1.3f));

// A raised surface: the rim facing the light bright, the far rim dark, over `bevel` pixels.
vec3 Raised(vec3 base, float d, vec2 outward, float bevel, float strength = 0.8f) {
    const float rim = 1.0f - glm::clamp(-d / bevel, 0.0f, 1.0f);
    return base * (1.0f + strength * glm::dot(outward, kLight) * rim);
}

// Paints shapes over each other, antialiased by their distance, premultiplied until Finish.
class Painter {
public:
    Painter(int width, int height)
        : w_(width), h_(height), px_(static_cast<size_t>(width) * height, vec4(0.0f)) {}

    /// Paints where `shape(p) < 0` in the colour `shade(p, distance, outward direction)`,
    /// `opacity` times as covering.
    template <class Shape, class Shade>
    void Fill(Shape shape, Shade shade, float opacity = 1.0f) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float d = shape(p);
                const float cover = glm::clamp(0.5f - d, 0.0f, 1.0f) * opacity;
                if (cover <= 0.0f) continue;
                const float e = 0.5f;
                vec2 g(shape(p + vec2(e, 0)) - shape(p - vec2(e, 0)),
                       shape(p + vec2(0, e)) - shape(p - vec2(0, e)));
                const float gl = glm::length(g);
                g = gl > 1e-6f ? g / gl : vec2(0.0f);
                const vec3 c = glm::clamp(vec3(shade(p, d, g)), vec3(0.0f), vec3(1.0f));
                vec4& dst = px_[static_cast<size_t>(y) * w_ + x];
                dst = vec4(c * cover, cover) + dst * (1.0f - cover);
            }
    }
    /// A dark rim `width` pixels round `shape`, so it reads on any background.
    template <class Shape>
    void Outline(Shape shape, float width, float opacity = 0.85f) {
        Fill([&](vec2 p) { return shape(p) - width; },
             [](vec2, float, vec2) { return vec3(0.03f, 0.025f, 0.02f); }, opacity);
    }

    RgbaImage Finish() const {
        RgbaImage img;
        img.width = w_;
        img.height = h_;
        img.pixels.assign(px_.size() * 4, 0);
        std::vector<vec4> straight(px_.size(), vec4(0.0f));
        for (size_t i = 0; i < px_.size(); ++i)
            if (px_[i].w > 0.0f) straight[i] = vec4(vec3(px_[i]) / px_[i].w, px_[i].w);
        // Clear pixels take the colour of the shape beside them, so filtering never
        // darkens an edge.
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<vec4> next = straight;
            for (int y = 0; y < h_; ++y)
                for (int x = 0; x < w_; ++x) {
                    const size_t i = static_cast<size_t>(y) * w_ + x;
                    if (straight[i].w > 0.0f || vec3(straight[i]) != vec3(0.0f)) continue;
                    vec3 sum(0.0f);
                    int n = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
                            const vec4& q = straight[static_cast<size_t>(ny) * w_ + nx];
                            if (q.w > 0.0f || vec3(q) != vec3(0.0f)) {
                                sum += vec3(q);
                                ++n;
                            }
                        }
                    if (n) next[i] = vec4(sum / static_cast<float>(n), 0.0f);
                }
            straight = std::move(next);
        }
        for (size_t i = 0; i < straight.size(); ++i)
            for (int k = 0; k < 4; ++k)
                img.pixels[i * 4 + k] = static_cast<uint8_t>(
                    std::lround(glm::clamp(straight[i][k], 0.0f, 1.0f) * 255.0f));
        return img;
    }

private:
    int w_, h_;
    std::vector<vec4> px_;
};

auto Flat(vec3 c) {
    return [c](vec2, float, vec2) { return c; };
}

RgbaImage Coin() {
    Painter pt(128, 128);
    const vec2 c(64, 64);
    const vec3 gold(0.93f, 0.71f, 0.24f), deep(0.58f, 0.4f, 0.1f);
    auto body = [&](vec2 p) { return Circle(p, c, 57); };
    pt.Outline(body, 3);
    pt.Fill(body, [&](vec2 p, float d, vec2 g) {
        const float fall = 1.08f - 0.3f * (p.y / 128.0f);
        return Raised(gold * fall, d, g, 8);
    });
    // A sunk ring inside the rim.
    pt.Fill([&](vec2 p) { return std::abs(glm::length(p - c) - 46.0f) - 1.8f; },
            [&](vec2, float, vec2 g) { return deep * (1.0f - 0.4f * glm::dot(g, kLight)); });
    // A waning moon under two small stars, struck proud of the face: a coin of the night.
    auto emblem = [&](vec2 p) {
        const float moon =
            std::max(Circle(p, c + vec2(-6, 2), 26), -Circle(p, c + vec2(6, -4), 23));
        return std::min(
            {moon, Star(p, c + vec2(18, -16), 7, 0.45f), Star(p, c + vec2(25, 8), 5, 0.45f)});
    };
    pt.Fill([&](vec2 p) { return emblem(p) - 1.5f; }, Flat(deep * 0.8f));
    pt.Fill(emblem, [&](vec2 p, float d, vec2 g) {
        return Raised(gold * (1.15f - 0.3f * (p.y / 128.0f)), d, g, 3, 0.9f);
    });
    // A glint on the upper left of the rim.
    pt.Fill([&](vec2 p) { return Ellipse(Turn(p, c + vec2(-28, -34), -40), vec2(0), vec2(13, 5)); },
            Flat(vec3(1.0f, 0.96f, 0.82f)), 0.55f);
    return pt.Finish();
}

RgbaImage Key() {
    Painter pt(128, 128);
    const vec2 c(64, 64);
    const vec3 brass(0.86f, 0.65f, 0.26f);
    const float turn = -38.0f;  // the bit up and to the right
    auto key = [&](vec2 p) {
        const vec2 q = Turn(p, c, turn);
        const float bow = std::max(Circle(q, {-36, 0}, 20), -Circle(q, {-36, 0}, 9));
        const float shaft = Capsule(q, {-18, 0}, {50, 0}, 5);
        const float collar = RoundBox(q, {-13, 0}, {3.5f, 8}, 1.5f);
        const float collar2 = RoundBox(q, {-5, 0}, {2.5f, 7}, 1.5f);
        const float bit =
            std::min(RoundBox(q, {33, 10}, {4, 11}, 1.5f), RoundBox(q, {45, 8}, {4, 9}, 1.5f));
        return std::min({bow, shaft, collar, collar2, bit});
    };
    pt.Outline(key, 3);
    pt.Fill(key, [&](vec2 p, float d, vec2 g) {
        const vec2 q = Turn(p, c, turn);
        // A rounded bar: lighter along its middle than its sides.
        const float across =
            std::abs(q.y) < 6.0f && q.x > -16 ? 1.0f - std::abs(q.y) / 12.0f : 0.9f;
        return Raised(brass * (0.8f + 0.35f * across), d, g, 4);
    });
    pt.Fill(
        [&](vec2 p) {
            return Capsule(Turn(p, c, turn), {-10, -2}, {44, -2}, 1.2f);
        },
        Flat(vec3(1.0f, 0.93f, 0.7f)), 0.6f);
    return pt.Finish();
}

RgbaImage Broom() {
    Painter pt(128, 128);
    const vec2 c(64, 64);
    const float turn = 40.0f;  // the handle up and to the right, the head down and left
    const vec3 wood(0.5f, 0.31f, 0.15f), straw(0.84f, 0.7f, 0.36f), twine(0.45f, 0.12f, 0.1f);
    auto head = [&](vec2 p) {
        const vec2 q = Turn(p, c, turn);
        // The bristles' ends are ragged: each strand stops a little short or long.
        const float strand = std::floor((q.x + 40.0f) / 3.0f);
        const float ragged = LatticeUnit(static_cast<int>(strand), 5) * 3.5f;
        return std::max(Trapezoid(q, {0, 38}, 10, 25, 20), q.y - (56.0f - ragged));
    };
    auto handle = [&](vec2 p) { return Capsule(Turn(p, c, turn), {0, -60}, {0, 20}, 4.5f); };
    auto band = [&](vec2 p) { return RoundBox(Turn(p, c, turn), {0, 19}, {11, 4}, 2); };
    auto all = [&](vec2 p) { return std::min({head(p), handle(p), band(p)}); };
    pt.Outline(all, 3);
    pt.Fill(handle, [&](vec2 p, float d, vec2 g) {
        const vec2 q = Turn(p, c, turn);
        return Raised(wood * (1.0f + 0.3f * (1.0f - std::abs(q.x) / 4.5f)), d, g, 3);
    });
    pt.Fill(head, [&](vec2 p, float d, vec2 g) {
        const vec2 q = Turn(p, c, turn);
        const float strand = LatticeUnit(static_cast<int>(std::floor((q.x + 40.0f) / 2.0f)), 9);
        const float shade =
            0.7f + 0.45f * strand - 0.25f * glm::clamp((q.y - 20.0f) / 36.0f, 0.0f, 1.0f);
        return Raised(straw * shade, d, g, 3, 0.5f);
    });
    pt.Fill(band, [&](vec2, float d, vec2 g) { return Raised(twine, d, g, 3); });
    return pt.Finish();
}

RgbaImage Can() {
    Painter pt(128, 128);
    const vec3 tin(0.7f, 0.72f, 0.74f), label(0.7f, 0.16f, 0.1f), cream(0.9f, 0.82f, 0.6f);
    auto body = [&](vec2 p) {
        return std::min({RoundBox(p, {64, 68}, {36, 38}, 2), Ellipse(p, {64, 30}, {36, 10}),
                         Ellipse(p, {64, 106}, {36, 10})});
    };
    // Light across a cylinder: brightest a third of the way in from the left.
    auto round = [](vec2 p) {
        const float s = (p.x - 64.0f) / 36.0f;
        return 0.55f + 0.6f * std::max(0.0f, std::cos((s + 0.35f) * 1.4f));
    };
    pt.Outline(body, 3);
    pt.Fill(body, [&](vec2 p, float, vec2) { return tin * round(p); });
    pt.Fill(
        [&](vec2 p) {
            return RoundBox(p, {64, 70}, {36, 26}, 0);
        },
        [&](vec2 p, float, vec2) { return label * round(p); });
    pt.Fill(
        [&](vec2 p) {
            return Ellipse(p, {60, 70}, {16, 12});
        },
        [&](vec2 p, float, vec2) { return cream * round(p); });
    pt.Fill(
        [&](vec2 p) {
            return Ellipse(p, {64, 30}, {36, 10});
        },
        [&](vec2 p, float d, vec2 g) { return Raised(tin * (0.9f + 0.2f * (p.x < 64)), d, g, 3); });
    pt.Fill(
        [&](vec2 p) {
            return std::abs(Ellipse(p, {64, 30}, {28, 7})) - 1.2f;
        },
        Flat(tin * 0.55f));
    return pt.Finish();
}

// A spare cell lying tilted: a black body, a copper top with its terminal and a plus sign,
// lit across like the can so it reads as round.
RgbaImage Cell() {
    Painter pt(128, 128);
    const vec2 c(64, 64);
    const float turn = 35.0f;  // the terminal up and to the right
    const vec3 body(0.3f, 0.3f, 0.34f), copper(0.9f, 0.55f, 0.22f), steel(0.78f, 0.79f, 0.8f);
    auto cell = [&](vec2 p) { return RoundBox(Turn(p, c, turn), {0, 4}, {22, 48}, 6); };
    auto terminal = [&](vec2 p) { return RoundBox(Turn(p, c, turn), {0, -47}, {8, 5}, 2); };
    auto round = [&](vec2 p) {
        const float s = Turn(p, c, turn).x / 22.0f;
        return 0.55f + 0.65f * std::max(0.0f, std::cos((s + 0.35f) * 1.4f));
    };
    pt.Outline([&](vec2 p) { return std::min(cell(p), terminal(p)); }, 3);
    pt.Fill(terminal, [&](vec2 p, float d, vec2 g) { return Raised(steel * round(p), d, g, 2); });
    pt.Fill(cell, [&](vec2 p, float, vec2) {
        const float along = Turn(p, c, turn).y;
        return (along < -4.0f ? copper : body) * round(p);
    });
    // The seam between copper and black, and a plus on the copper.
    pt.Fill([&](vec2 p) { return std::abs(Turn(p, c, turn).y + 4.0f) - 1.0f; }, Flat(vec3(0.05f)),
            0.7f);
    pt.Fill(
        [&](vec2 p) {
            const vec2 q = Turn(p, c, turn);
            return std::min(RoundBox(q, {0, -29}, {8, 2.2f}, 1),
                            RoundBox(q, {0, -29}, {2.2f, 8}, 1));
        },
        Flat(vec3(0.25f, 0.12f, 0.04f)));
    return pt.Finish();
}

RgbaImage Puzzle() {
    Painter pt(128, 128);
    const vec3 card(0.86f, 0.56f, 0.3f);  // the pieces' own wood
    auto piece = [&](vec2 p) {
        float d = RoundBox(p, {60, 70}, {34, 34}, 4);
        d = std::min(d, Circle(p, {60 + 34 + 9, 70}, 13));
        d = std::min(d, Circle(p, {60, 70 - 34 - 9}, 13));
        d = std::max(d, -Circle(p, {60 - 34 + 6, 70}, 12));
        return std::max(d, -Circle(p, {60, 70 + 34 - 6}, 12));
    };
    pt.Outline(piece, 3);
    pt.Fill(piece, [&](vec2 p, float d, vec2 g) {
        return Raised(card * (1.1f - 0.3f * p.y / 128.0f), d, g, 6);
    });
    return pt.Finish();
}

// An upright battery with four cells, `lit` of them alight in `colour` from the bottom.
RgbaImage Battery(int lit, vec3 colour) {
    Painter pt(80, 120);
    const vec3 casing(0.24f, 0.25f, 0.27f), steel(0.68f, 0.7f, 0.72f);
    auto body = [](vec2 p) {
        return std::min(RoundBox(p, {40, 66}, {26, 48}, 7), RoundBox(p, {40, 14}, {11, 6}, 2));
    };
    pt.Outline(body, 3);
    pt.Fill(
        [](vec2 p) {
            return RoundBox(p, {40, 14}, {11, 6}, 2);
        },
        [&](vec2, float d, vec2 g) { return Raised(steel, d, g, 3); });
    pt.Fill(
        [](vec2 p) {
            return RoundBox(p, {40, 66}, {26, 48}, 7);
        },
        [&](vec2 p, float d, vec2 g) {
            return Raised(casing * (1.15f - 0.3f * (p.x / 80.0f)), d, g, 5);
        });
    pt.Fill(
        [](vec2 p) {
            return RoundBox(p, {40, 66}, {19, 41}, 4);
        },
        Flat(vec3(0.04f, 0.04f, 0.045f)));
    const float top = 29.0f, bottom = 103.0f, gap = 3.0f;
    const float cell = (bottom - top - 3 * gap) / 4;
    for (int i = 0; i < 4; ++i) {
        const float y1 = bottom - static_cast<float>(i) * (cell + gap), y0 = y1 - cell;
        const bool on = i < lit;
        const vec3 base = on ? colour : vec3(0.1f, 0.1f, 0.11f);
        pt.Fill(
            [&](vec2 p) {
                return RoundBox(p, {40, (y0 + y1) / 2}, {15, cell / 2}, 2);
            },
            [&](vec2 p, float d, vec2 g) {
                const float gloss = on ? 1.2f - 0.45f * (p.x - 25.0f) / 30.0f : 1.0f;
                return Raised(base * gloss, d, g, 2.5f, 0.5f);
            });
    }
    return pt.Finish();
}

}  // namespace

const std::vector<std::string>& IconImage::Names() {
    static const std::vector<std::string> names = {
        "icon_coin",    "icon_key",     "icon_broom",   "icon_can",    "icon_puzzle",
        "icon_battery", "battery_full", "battery_high", "battery_low", "battery_empty"};
    return names;
}

RgbaImage IconImage::Make(const std::string& name) {
    if (name == "icon_coin") return Coin();
    if (name == "icon_key") return Key();
    if (name == "icon_broom") return Broom();
    if (name == "icon_can") return Can();
    if (name == "icon_puzzle") return Puzzle();
    if (name == "icon_battery") return Cell();
    if (name == "battery_full") return Battery(4, {0.35f, 0.85f, 0.3f});
    if (name == "battery_high") return Battery(3, {0.7f, 0.85f, 0.25f});
    if (name == "battery_low") return Battery(2, {0.95f, 0.6f, 0.15f});
    if (name == "battery_empty") return Battery(1, {0.9f, 0.15f, 0.1f});
    return {};
}

}  // namespace render
