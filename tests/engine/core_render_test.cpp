/*
 * Renders small scenes to PNG files and reads the pixels back, so what is checked is the finished
 * picture and not the engine's own records. A test writes solid-colour images into a temporary
 * folder, opens an engine on that folder, saves a screenshot and looks at chosen points. Different
 * colours for the plain and the "@2x" files show which one was drawn. Saving a screenshot also
 * draws a frame, which the cached-group tests rely on to step the engine and to count how often a
 * group's picture is made.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/cached_group.h"
#include "engine/display_types.h"
#include "engine/engine.h"
#include "engine/texture_cache.h"
#include "support/temp_folder.h"
#include "tests/support/engine_options.h"

namespace fs = std::filesystem;

namespace {
// Converts to a known 32-bit layout first, since a loaded PNG may have another one. The pitch is
// in bytes, so it is divided by 4 to step rows in pixels. Alpha is cut off, which lets callers
// compare with plain 0xRRGGBB values. The caller's surface stays the caller's to free, and x and y
// must lie inside it.
Uint32 pixelAt(SDL_Surface* s, int x, int y) {
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  Uint32 p = static_cast<Uint32*>(c->pixels)[y * (c->pitch / 4) + x];
  SDL_FreeSurface(c);
  return p & 0xFFFFFF;
}

// Takes a colour without alpha and makes it fully opaque. The folder must already exist, because
// saving a PNG does not create it.
void writeSolidPng(const fs::path& path, int w, int h, Uint32 rgb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0xFF000000 | rgb);
  IMG_SavePNG(s, path.string().c_str());
  SDL_FreeSurface(s);
}
}  // namespace

TEST(HeadlessRender, ScreenshotHoldsTheSceneAtItsPixels) {
  test_support::TempFolder folder("quarrox_render_test");
  const fs::path& dir = folder.path();
  fs::create_directories(dir / "images");
  writeSolidPng(dir / "images/box.png", 20, 20, 0xFF0000);
  // Twice the size and another colour: red on screen means the plain file was used, green the
  // denser one.
  writeSolidPng(dir / "images/box@2x.png", 40, 40, 0x00FF00);

  engine::Engine eng(test_support::contentOptions(dir.string()));
  // Positions are centres: 40 x 20 at (100, 100) covers x from 80 to 120 and y from 90 to 110. The
  // checks below take the last pixel inside the corner, (119, 109), and one just past the right
  // edge, (122, 100).
  auto rect = eng.addRect(eng.stage(), 100, 100, 40, 20);
  rect->fillColor = {0, 0, 255, 255};
  auto natural = eng.addNaturalImage(eng.stage(), "images/box.png", 300, 100);
  EXPECT_EQ(natural->width(), 20);
  auto placed = eng.addImage(eng.stage(), "images/box.png", 20, 20);
  placed->x = 300;
  placed->y = 200;

  fs::path shot = dir / "shot.png";
  ASSERT_TRUE(eng.saveScreenshot(shot.string()));
  SDL_Surface* s = IMG_Load(shot.string().c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 480);
  EXPECT_EQ(pixelAt(s, 100, 100), 0x0000FFu);
  EXPECT_EQ(pixelAt(s, 119, 109), 0x0000FFu);
  EXPECT_EQ(pixelAt(s, 122, 100), 0x000000u);
  EXPECT_EQ(pixelAt(s, 300, 100), 0xFF0000u);
  EXPECT_EQ(pixelAt(s, 300, 200), 0xFF0000u);  // 1 device pixel per unit: the plain file
  SDL_FreeSurface(s);

  // Two device pixels per unit: both images switch to the "@2x" file; the natural-size one
  // keeps the size of its plain file (20 units across, 40 pixels).
  eng.setOutputSize(960, 640);
  ASSERT_TRUE(eng.saveScreenshot(shot.string()));
  s = IMG_Load(shot.string().c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 960);
  // Units double into pixels here, so the image placed at (300, 200) is looked for at (600, 400).
  EXPECT_EQ(pixelAt(s, 600, 400), 0x00FF00u);
  EXPECT_EQ(pixelAt(s, 600, 200), 0x00FF00u);
  // The natural-size image is centred at pixel 600 and 40 pixels across, so it runs from 580 to
  // 620. 581 is inside and 578 outside; had it taken its size from the "@2x" file's 40 pixels as
  // units, 578 would be green as well.
  EXPECT_EQ(pixelAt(s, 581, 200), 0x00FF00u);
  EXPECT_EQ(pixelAt(s, 578, 200), 0x000000u);
  EXPECT_EQ(natural->width(), 20);
  SDL_FreeSurface(s);
}

// A sheet with an "@2x" partner: on a dense screen every frame comes from the partner, cut at
// twice the frame size, and covers the same units.
TEST(HeadlessRender, SpritesUseTheirSheetsDenserPartnerFrameForFrame) {
  test_support::TempFolder folder("quarrox_render_sheet_test");
  const fs::path& dir = folder.path();
  fs::create_directories(dir / "images");
  // Paints two square frames side by side in different colours, so that a wrong cut shows up as
  // the neighbour's colour.
  auto twoFrames = [](const fs::path& path, int size, Uint32 first, Uint32 second) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, 2 * size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect left{0, 0, size, size}, right{size, 0, size, size};
    SDL_FillRect(s, &left, 0xFF000000 | first);
    SDL_FillRect(s, &right, 0xFF000000 | second);
    IMG_SavePNG(s, path.string().c_str());
    SDL_FreeSurface(s);
  };
  twoFrames(dir / "images/sheet.png", 10, 0xFF0000, 0x0000FF);
  twoFrames(dir / "images/sheet@2x.png", 20, 0x00FF00, 0xFFFF00);
  engine::Engine eng(test_support::contentOptions(dir.string()));
  auto sheet =
      std::make_shared<engine::ImageSheet>(engine::ImageSheet{"images/sheet.png", 10, 10, 2});
  auto sprite = eng.addSprite(eng.stage(), sheet, {"two", 2, 1, 100, 0});
  sprite->x = 100;
  sprite->y = 100;
  fs::path shot = dir / "shot.png";
  struct Case {
    int w, h;
    Uint32 inside;
  };
  // The same engine and sprite go through both sizes, so the sheet is switched while in use. The
  // expected colours are those of the second frame: blue in the plain sheet, yellow in the
  // partner.
  for (const Case& c : {Case{480, 320, 0x0000FF}, Case{960, 640, 0xFFFF00}}) {
    eng.setOutputSize(c.w, c.h);
    ASSERT_TRUE(eng.saveScreenshot(shot.string()));
    SDL_Surface* s = IMG_Load(shot.string().c_str());
    ASSERT_NE(s, nullptr);
    const int k = c.w / 480;
    // The sprite covers 95 to 105 units. With k = 2 the points are 192 and 207, inside 190 to 210,
    // and 212 is outside; with k = 1 they are 96, 103 and 106.
    EXPECT_EQ(pixelAt(s, 96 * k, 96 * k), c.inside) << c.w;
    EXPECT_EQ(pixelAt(s, 104 * k - 1, 104 * k - 1), c.inside) << c.w;
    EXPECT_EQ(pixelAt(s, 106 * k, 100 * k), 0x000000u) << c.w;
    SDL_FreeSurface(s);
  }
}

// Images are kept in the output's own format; those without a see-through pixel are copied
// without blending, yet still fade when drawn see-through.
TEST(HeadlessRender, OpaqueImagesAreCopiedAndStillFade) {
  test_support::TempFolder folder("quarrox_render_opaque_test");
  const fs::path& dir = folder.path();
  fs::create_directories(dir / "images");
  writeSolidPng(dir / "images/solid.png", 20, 20, 0x808080);
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 128, 128, 128, 255));
    // One clear pixel in the top left corner is enough to make the whole image count as not
    // opaque.
    SDL_Rect hole{0, 0, 1, 1};
    SDL_FillRect(s, &hole, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    IMG_SavePNG(s, (dir / "images/holed.png").string().c_str());
    SDL_FreeSurface(s);
  }
  engine::Engine eng(test_support::contentOptions(dir.string()));
  const engine::TextureInfo* solid = eng.textures().get("images/solid.png", false);
  const engine::TextureInfo* holed = eng.textures().get("images/holed.png", false);
  ASSERT_TRUE(solid && solid->texture && holed && holed->texture);
  EXPECT_TRUE(solid->opaque);
  EXPECT_FALSE(holed->opaque);
  Uint32 solidFormat = 0, holedFormat = 0;
  SDL_QueryTexture(solid->texture, &solidFormat, nullptr, nullptr, nullptr);
  SDL_QueryTexture(holed->texture, &holedFormat, nullptr, nullptr, nullptr);
  // The missing alpha channel is what marks the opaque image in its texture format; the holed one
  // has to keep its alpha.
  EXPECT_EQ(solidFormat, SDL_PIXELFORMAT_XRGB8888) << SDL_GetPixelFormatName(solidFormat);
  EXPECT_EQ(holedFormat, SDL_PIXELFORMAT_ARGB8888) << SDL_GetPixelFormatName(holedFormat);

  // Covers the whole 480 x 320 stage with a blue of 200, giving the faded and the holed image a
  // known colour to mix with or let through.
  auto back = eng.addRect(eng.stage(), 240, 160, 480, 320);
  back->fillColor = {0, 0, 200, 255};
  auto full = eng.addNaturalImage(eng.stage(), "images/solid.png", 100, 100);
  auto faded = eng.addNaturalImage(eng.stage(), "images/solid.png", 200, 100);
  faded->alpha = 0.5;
  auto holedImage = eng.addNaturalImage(eng.stage(), "images/holed.png", 300, 100);
  fs::path shot = dir / "shot.png";
  ASSERT_TRUE(eng.saveScreenshot(shot.string()));
  SDL_Surface* s = IMG_Load(shot.string().c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(pixelAt(s, 100, 100), 0x808080u);
  Uint32 mixed = pixelAt(s, 200, 100);
  // Half of grey 128 over half of blue 200 gives 164 in the blue channel. Red has nothing under
  // it, so it comes to 128 / 2 = 64. The margin of 2 leaves room for rounding.
  EXPECT_NEAR(static_cast<int>(mixed & 0xFF), (128 + 200) / 2, 2) << std::hex << mixed;
  EXPECT_NEAR(static_cast<int>(mixed >> 16), 64, 2) << std::hex << mixed;
  // The 20 x 20 image centred at (300, 100) starts at (290, 90), which is where its clear pixel
  // lands; 0xC8 is the 200 of the backdrop.
  EXPECT_EQ(pixelAt(s, 290, 90), 0x0000C8u) << "the see-through corner shows what is under it";
  EXPECT_EQ(pixelAt(s, 300, 100), 0x808080u);
  SDL_FreeSurface(s);
}

// A cached group's picture is exactly what drawing the group leaves, and it is made again
// only when something in it changes.
TEST(HeadlessRender, ACachedGroupCopiesTheSamePictureUntilSomethingChanges) {
  test_support::TempFolder folder("quarrox_render_cached_test");
  const fs::path& dir = folder.path();
  fs::create_directories(dir / "images");
  writeSolidPng(dir / "images/solid.png", 40, 30, 0x336699);
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 250, 200, 10, 100));
    IMG_SavePNG(s, (dir / "images/glass.png").string().c_str());
    SDL_FreeSurface(s);
  }
  // Draws a frame and returns the whole picture, so that two scenes can be compared pixel for
  // pixel. Both engines write the same file in turn, which works because the pixels are copied out
  // before the next call. The check is an EXPECT because a gtest ASSERT cannot be used in a
  // function that returns a value.
  auto pixels = [&](engine::Engine& eng) {
    fs::path shot = dir / "shot.png";
    EXPECT_TRUE(eng.saveScreenshot(shot.string()));
    SDL_Surface* s = IMG_Load(shot.string().c_str());
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    std::vector<Uint32> v(static_cast<Uint32*>(c->pixels),
                          static_cast<Uint32*>(c->pixels) + c->w * c->h);
    SDL_FreeSurface(c);
    return v;
  };
  // The same backdrop twice: in a plain group and in a cached one.
  auto build = [](engine::Engine& eng, engine::Group& layer) {
    // After the quarter turn the picture is 380 wide and 570 tall: it covers the stage's height
    // but leaves 50 units free on either side. With the see-through glass on top, the group's
    // picture has to reproduce rotation, scaling, blending and uncovered areas.
    auto back = eng.addImage(layer, "images/solid.png", 570, 380);
    back->x = 240;
    back->y = 160;
    back->rotation = 90;
    auto glass = eng.addNaturalImage(layer, "images/glass.png", 100, 100);
    glass->xScale = 3;
    return glass;
  };
  engine::Engine plainEng(test_support::contentOptions(dir.string()));
  engine::Engine cachedEng(test_support::contentOptions(dir.string()));
  for (auto* e : {&plainEng, &cachedEng}) e->setOutputSize(960, 640);
  auto plainGlass = build(plainEng, *plainEng.addGroup(plainEng.stage()));
  auto cached = cachedEng.create<engine::CachedGroup>(cachedEng.stage());
  auto glass = build(cachedEng, *cached);
  // Added after the group and therefore drawn over it, so the comparison also covers ordinary
  // drawing on top of the copied picture.
  for (auto* e : {&plainEng, &cachedEng}) e->addRect(e->stage(), 300, 200, 50, 50);

  auto expected = pixels(plainEng);
  EXPECT_EQ(pixels(cachedEng), expected);
  // The second frame is the one that copies. It must match as exactly as the first, and the count
  // below confirms that no new picture was made for it.
  EXPECT_EQ(pixels(cachedEng), expected);
  EXPECT_EQ(cached->pictures(), 1u) << "nothing changed: the picture is copied";

  glass->x = 300;
  pixels(cachedEng);
  EXPECT_EQ(cached->pictures(), 2u) << "a child moved";

  // The stage shaken by whole pixels: the same picture, copied shifted, shows what drawing
  // the moved group shows; a move past the picture's room makes it again.
  plainGlass->x = 300;
  // At two pixels per unit these shifts are whole pixels: -6.5 units is -13 pixels and -9.5 is
  // -19. A fraction of a pixel would need the images sampled afresh, which shifting a finished
  // picture cannot imitate.
  for (auto [x, y] : {std::pair{7.0, -6.5}, std::pair{-9.5, 10.0}}) {
    for (auto* e : {&plainEng, &cachedEng}) {
      e->stage().x = x;
      e->stage().y = y;
    }
    EXPECT_EQ(pixels(cachedEng), pixels(plainEng)) << x << "," << y;
  }
  EXPECT_EQ(cached->pictures(), 2u) << "a shake copies the picture";
  // One unit more than the room kept around the picture, measured from stage position 0, where the
  // second picture was made.
  cachedEng.stage().x = engine::CachedGroup::kShiftRoom + 1;
  pixels(cachedEng);
  EXPECT_EQ(cached->pictures(), 3u) << "moved past the picture's room";
  cachedEng.stage().x = 0;
  cachedEng.stage().y = 0;

  // Something drawn below it: the group draws as a plain one.
  auto below = cachedEng.addRect(cachedEng.stage(), 50, 50, 10, 10);
  // Now the group is no longer the first thing drawn. The count stays at 3 although the stage has
  // also moved back by more than the room, which shows that the picture was neither remade nor
  // needed.
  below->toBack();
  pixels(cachedEng);
  EXPECT_EQ(cached->pictures(), 3u);
}

// A cached group whose images could not all be drawn yet (over the frame's decode limit, or
// still downloading) makes its picture again in the next frames until it holds them all, and
// then copies it as before.
TEST(HeadlessRender, ACachedGroupLackingAnImageDrawsItOnceItComes) {
  test_support::TempFolder folder("quarrox_render_cached_late_test");
  const fs::path& dir = folder.path();
  fs::create_directories(dir / "images");
  writeSolidPng(dir / "images/left.png", 200, 300, 0x336699);
  writeSolidPng(dir / "images/right.png", 200, 300, 0x993366);
  engine::Engine eng(test_support::contentOptions(dir.string()));
  // Each image has 200 x 300 = 60000 pixels, more than the limit by itself. A frame still decodes
  // one such image, so the limit delays the second without blocking either for good.
  eng.textures().setDecodePixelsPerFrame(50000);  // one of the two a frame
  // Announces a file that is not on disk yet, together with its size; it is written further down.
  eng.lateFiles().expect("images/late.png", {40, 40});
  auto cached = eng.create<engine::CachedGroup>(eng.stage());
  eng.addImage(*cached, "images/left.png", 200, 300)->x = 120;
  eng.addImage(*cached, "images/right.png", 200, 300)->x = 360;
  eng.addImage(*cached, "images/late.png", 40, 40)->x = 240;
  for (auto& c : cached->children()) c->y = 160;

  fs::path shot = dir / "shot.png";
  // Each call saves a screenshot and so draws one more frame. Calls whose result is ignored are
  // there just to step the engine.
  auto colourAt = [&](int x, int y) {
    EXPECT_TRUE(eng.saveScreenshot(shot.string()));
    SDL_Surface* s = IMG_Load(shot.string().c_str());
    Uint32 p = pixelAt(s, x, y);
    SDL_FreeSurface(s);
    return p;
  };
  colourAt(0, 0);  // the first frame decodes one of the two
  EXPECT_EQ(colourAt(360, 160), 0x993366u) << "the second comes in the next frame";
  EXPECT_EQ(colourAt(120, 160), 0x336699u);
  // Read while the late image is still missing. No frame is drawn between here and its arrival, so
  // the one further picture counted at the end is the one that takes it in.
  const uint64_t made = cached->pictures();

  // The file is put in place before its arrival is reported, so the next frame can load it.
  writeSolidPng(dir / "images/late.png", 40, 40, 0x66CC33);
  eng.lateFiles().arrive("images/late.png");
  eng.textures().fileArrived("images/late.png");
  EXPECT_EQ(colourAt(240, 160), 0x66CC33u) << "the downloaded one once it is there";
  // Two spare frames: if the group still took itself for incomplete, they would raise the count
  // beyond made + 1.
  colourAt(0, 0);
  colourAt(0, 0);
  EXPECT_EQ(cached->pictures(), made + 1) << "whole: copied from then on";
}
