// The shop: a demonstration of buying and advertising on one screen. A coin counter with a
// coins-for-an-advert button, the six lighter finishes as lock buttons (free, for coins, for an
// advert), a boost that needs an advert at every use, an ad-lock cover, a button that asks for
// an interstitial, and the banner below. Leans on the purchase UI builders and the ads
// controller.
#pragma once

namespace engine {
class World;
}  // namespace engine

namespace app {

// Builds the shop into `world`. Names the tests and the end-to-end scripts find things by:
// buttons "coinsForAd" and "interstitial"; lock buttons "finish" (ids 0 to 5, the finishes'
// order) and "boost"; ad lock "shop_secret"; text value "shopCoins".
void BuildShop(engine::World& world);

}  // namespace app
