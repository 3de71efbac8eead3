/*
 * Draws three advert cards and queues them as image jobs. Each card function paints the sky first,
 * since it covers the whole card, and then puts pictures and words on top. Coordinates are in card
 * units: the job sets the cairo scale before it calls the card, and helpers that also need the
 * pixel scale are handed kScale.
 */
#include "tools/assetgen/house_art.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/button_art.h"
#include "tools/assetgen/paint.h"
#include "tools/assetgen/screen_art.h"
#include "tools/assetgen/space.h"
#include "tools/assetgen/title_art.h"

namespace assetgen {
namespace {

// Drawn in units of a 480 x 320 card; the files are twice that, for sharp full-screen adverts.
constexpr double W = 480, H = 320, kScale = 2;

// Strokes the letters before filling them, using one path for both. The stroke is centred on the
// letter's edge and the fill covers its inner half: at size 15 the line is 2.7 wide and 1.35 of it
// shows as a dark rim.
void outlinedText(cairo_t* cr, const TextStyle& st, const std::string& text, double cx, double cy,
                  Rgb fill) {
  textPath(cr, st, text, cx, cy);
  setColor(cr, hex(0x000000), 0.65);
  cairo_set_line_width(cr, st.size * 0.18);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  setColor(cr, fill);
  cairo_fill(cr);
}

// A glowing headline in the title's manner.
void headline(Canvas& c, const Fonts& fonts, const std::string& text, double cy, Rgb top,
              Rgb middle, Rgb bottom, Rgb glow) {
  TextStyle style{fonts.bold(), 34, 3};
  double w = textWidth(c.cr(), style, text);
  // Long headlines shrink to fit the card: one that measures 500 gets the factor 0.84, which takes
  // size 34 to 28.56. This has to happen before the style is handed to FancyText.
  if (w > 420) style.size *= 420 / w;
  FancyText t{style, text, W / 2, cy, top, middle, bottom, hex(0x04102C), 1.6, glow, 10, 0.9};
  drawFancyText(c, kScale, t);
}

void lines(cairo_t* cr, const Fonts& fonts, const std::vector<std::string>& words, double y0) {
  TextStyle line{fonts.bold(), 15, 2.5};
  for (size_t i = 0; i < words.size(); ++i)
    outlinedText(cr, line, words[i], W / 2, y0 + 26 * static_cast<double>(i), hex(0xE8F6FF));
}

// Uses both seed and seed + 1, so the cards need seeds at least two apart; they are spaced by ten.
void sky(Canvas& c, Rgb centre, Rgb nebula, Rgb nebulaEdge, uint64_t seed) {
  SpaceLook look{centre, hex(0x010208), 0.5, 0.4, {}, {}, 0.55};
  look.nebulae.push_back({seed, nebula, nebulaEdge, 0.55, 0.9, 170, 0.4, 0.6});
  look.stars.push_back({seed + 1, 12, 1.2, 1.0, 5});
  paintSpace(c, kScale, W, H, look);
}

// A pill with a label: the "tap" hint of the card that leads somewhere.
void callToAction(Canvas& c, const Fonts& fonts, const char* text, double cy) {
  cairo_t* cr = c.cr();
  TextStyle cta{fonts.bold(), 16, 4};
  // The 50 extra units leave 25 on each side of the label. The corner radius of 20 is half the
  // height of 40, which makes the ends half circles.
  double cw = textWidth(cr, cta, text) + 50;
  // Takes its context as a parameter instead of using cr, so that addGlow can choose what the
  // shape is drawn on.
  auto pill = [&](cairo_t* k) {
    roundedRect(k, W / 2 - cw / 2, cy - 20, cw, 40, 20);
    cairo_set_source_rgb(k, 1, 1, 1);
    cairo_fill(k);
  };
  addGlow(c, kScale, pill, hex(0x3FE070), 10, 1.0);
  roundedRect(cr, W / 2 - cw / 2, cy - 20, cw, 40, 20);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - 20, 0, cy + 20);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 1.0, 0.6);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.05, 0.55, 0.2);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  outlinedText(cr, cta, text, W / 2, cy, {1, 1, 1});
}

void drawFullEdition(Canvas& c, const Fonts& fonts) {
  sky(c, hex(0x1A0E48), hex(0xFF5AC8), hex(0x3A1080), 901);
  drawRockIcon(c, kScale, 0, 410, 230, 30, 0.1);
  drawRockIcon(c, kScale, 1, 70, 200, 15, 0.8);
  drawShipAt(c, kScale, 90, 270, 40, 35);
  drawTitle(c, kScale, fonts, W / 2, 58, 340);
  headline(c, fonts, "FULL EDITION", 118, hex(0xFFF8D0), hex(0xFFD45A), hex(0xE88A10),
           hex(0xFF9A30));
  lines(c.cr(), fonts, {"NO ADVERTS", "ENDLESS WAVES"}, 160);
  callToAction(c, fonts, "TAP TO GET IT", 262);
}

void drawBestScore(Canvas& c, const Fonts& fonts) {
  sky(c, hex(0x0A1A40), hex(0x27D3FF), hex(0x103A80), 911);
  drawRockIcon(c, kScale, 0, 410, 250, 26, 0.3);
  drawRockIcon(c, kScale, 2, 70, 90, 9, 0.2);
  headline(c, fonts, "BEAT YOUR BEST", 90, hex(0xFFFFFF), hex(0x9FE8FF), hex(0x1E62D8),
           hex(0x2FA8FF));
  lines(c.cr(), fonts, {"THE GAME KEEPS YOUR BEST SCORE", "ON THE GAME OVER SCREEN"}, 150);
  // A gold star for the record.
  cairo_t* cr = c.cr();
  cairo_save(cr);
  // With the origin at the star's centre, the corners and the gradient can both be given relative
  // to it; the restore below undoes the shift.
  cairo_translate(cr, W / 2, 248);
  // Ten corners 36 degrees apart, starting straight up at -90 degrees. Even ones lie at radius 34
  // and odd ones at 14, which gives five points.
  for (int i = 0; i < 10; ++i) {
    double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 14 : 34;
    if (i == 0)
      cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
    else
      cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
  }
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, -34, 0, 34);
  cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.95, 0.6);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.9, 0.55, 0.05);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, hex(0x3A2000));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void drawMusicSwitch(Canvas& c, const Fonts& fonts) {
  sky(c, hex(0x201040), hex(0x8A5CFF), hex(0x1A2A9C), 921);
  headline(c, fonts, "MUSIC ON OR OFF", 90, hex(0xFFFFFF), hex(0xD8C8FF), hex(0x6A4AE8),
           hex(0x8A5CFF));
  lines(c.cr(), fonts, {"TAP THE NOTE BUTTON", "ON THE MAIN MENU"}, 150);
  drawButton(c, kScale, W / 2, 250, 34, Icon::Music, false);
}

}  // namespace

void addHouseAdvertArt(JobList& jobs, const Fonts& fonts) {
  // The jobs keep this pointer and use it when they run, so the caller's fonts must stay alive
  // until the jobs are done.
  const Fonts* f = &fonts;
  struct Card {
    const char* path;
    void (*draw)(Canvas&, const Fonts&);
  };
  for (Card card : {Card{"images/house/full-edition.png", drawFullEdition},
                    Card{"images/house/best-score.png", drawBestScore},
                    Card{"images/house/music.png", drawMusicSwitch}}) {
    // 480 x 320 units at scale 2 give 960 x 640 pixels. The draw callback ignores the scale it is
    // passed and applies kScale itself.
    jobs.addImage({card.path, static_cast<int>(W * kScale), static_cast<int>(H * kScale), false, 6,
                   [f, draw = card.draw](Canvas& c, double) {
                     cairo_scale(c.cr(), kScale, kScale);
                     draw(c, *f);
                   }});
  }
}

}  // namespace assetgen
