// The pages of the menu tree by number, in the order Game::BuildMenuPages adds them.
#pragma once

enum MenuPage {
  PageMain = 0,
  PageSettings = 1,
  PageGameMenu = 2,
  PageGraphics = 3,
  PageGameplay = 4,
  PageAudio = 5,
  PagePlay = 6,
  PageMoreGraphics = 7,
  PageContent = 8,
  PageEconomy = 9,
  PageTank = 10,
  PageNetwork = 11,
  PageHost = 12,
  PageClient = 13,
  PageQuit = 14
};
