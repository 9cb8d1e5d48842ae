#!/usr/bin/env bash
# End to end: the shop with real X mouse input over the stand-in ad networks. Coins are too few
# for the brass finish, so an advert is watched for coins instead, then another, and the brass
# is bought; an advert-locked finish is skipped once (nothing opens) and then watched to its end
# (it opens); a restart with the primary network failing shows the secondary's banner and
# interstitial once the first launch's grace is over. The adverts run shorter than shipped (a copy of the assets), so the run is quick.
# Usage: shop_ads.sh LIGHTER OUTDIR
app=$1
out=$2
mkdir -p "$out"
source "$(dirname "$0")/common.sh"

assets="$out/shop_assets"
rm -rf "$assets" && mkdir -p "$assets"
cp -r "$(dirname "$0")/../../assets/." "$assets/"
sed -i 's/"rewardedSeconds": [0-9.]*/"rewardedSeconds": 2/; s/"interstitialCloseSeconds": [0-9.]*/"interstitialCloseSeconds": 1/' \
  "$assets/config/ads.json"

click() { xdotool mousemove --window "$wid" "$(px "$1")" "$(py "$2")" click 1; sleep "${3:-0.6}"; }
shot() { import -window "$wid" "$out/shop_$1.png"; }
yes() { click 755 1210; }             # the popup's Yes
close_rewarded() { click 860 110; }   # the rewarded advert's Skip, then Close
# Values of the dump: the lock button "finish" number $2's numLock, and the balance.
lock_of() {  # a button's keys come in order: "id", then "nameObject", then "numLock"
  awk -v id="$2" '/"id":/ { cur = $2 + 0; finish = 0 } /"nameObject": "finish"/ { finish = 1 }
    /"numLock":/ && finish && cur == id { gsub(/[^0-9]/, "", $2); print $2; exit }' "$1"
}
coins_in() { grep -o '"coin": [0-9-]*' "$1" | head -1 | grep -o '[0-9-]*$'; }
fail() { echo "$*"; exit 1; }

start_app "$out/shop_first.log" --assets "$assets" --scene shop --dump "$out/shop_first.json"
sleep 3
shot 1_start
click 870 615                          # brass: 100 coins, none held
shot 2_not_enough
yes
sleep 0.8
shot 3_rewarded
sleep 2.2
close_rewarded                         # the reward is earned: 50 coins
click 790 235                          # another advert for coins
yes
sleep 3
close_rewarded                         # 100 coins
click 870 615                          # brass again: now the purchase itself
shot 4_buy
yes
shot 5_bought
click 210 985                          # engraved: an advert opens it
yes
sleep 0.8
close_rewarded                         # skipped at once: nothing
sleep 0.5
click 210 985
yes
sleep 3
close_rewarded                         # watched to its end: open
shot 6_opened
stop_app
dump="$out/shop_first.json"
[ "$(coins_in "$dump")" = 0 ] || fail "the balance is $(coins_in "$dump"), not 0 after earning 100 and spending it"
[ "$(lock_of "$dump" 2)" = 0 ] || fail "the brass finish was not bought"
[ "$(lock_of "$dump" 3)" = 0 ] || fail "the engraved finish did not open after a watched advert"
[ "$(lock_of "$dump" 5)" = 1 ] || fail "the carbon finish opened without an advert"
echo "bought the brass with advert coins, skipped once, opened the engraved finish"

# The primary network failing: the secondary's banner, and its interstitial once the first
# launch's 20 s without interstitials are over (the first run spent most of them paused).
start_app "$out/shop_nofill.log" --assets "$assets" --scene shop --ads nofill
sleep 3
shot 7_secondary_banner
click 540 1680                          # too early: nothing shows
sleep 19
click 540 1680 0.8                      # the primary has none, the secondary has
shot 8_secondary_interstitial
sleep 1.5
click 984 114                           # its close control
stop_app
log="$out/shop_nofill.log"
grep -q "secondary network's banner shows" "$log" || fail "no secondary banner with the primary failing"
grep -q "primary network's banner shows" "$log" && fail "the primary banner showed with no fill"
[ "$(grep -c "Android_Interstitial' on screen" "$log")" = 1 ] || fail "not one secondary interstitial"
echo "the secondary network's banner and interstitial stood in for the primary's"
