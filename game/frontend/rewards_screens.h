// The screens around lives, the prize wheel and cash:
//
//   switchcamera      swaps the main menu's view for the prize-wheel view, keeps
//                     the spin texts and the spin button in step with the lives,
//                     and charges one life per spin
//   TestEvent         the wheel's payouts: each sector calls one and it adds a
//                     fixed sum to "totalCash"
//   rewardedspin,     a rewarded video for one more life; Consume_Add_Life also
//   Consume_Add_Life  shows the lives and the time to the next one
//   totalCash,        cash displays ("CASH :1500", "1500", "Total Cash : 1500")
//   totalCashEND,
//   totalbonus
//   LIFEALERT         fades its picture out each time it is enabled
#pragma once

#include "engine/core/core.h"
#include "engine/ui/widgets.h"

namespace glb {

// switchcamera: swaps the main menu's view for the prize wheel's and charges one life per spin.
class PrizeWheelView : public Behaviour {
public:
    Ref<SceneObject> menuCamera;
    Ref<SceneObject> menuCanvas;
    Ref<SceneObject> wheelCamera;
    Ref<SceneObject> wheelCanvas;
    Ref<SceneObject> wheelCanvas2;
    Ref<SceneObject> spinButton;  // holds the spin button
    Ref<Text> wheelLivesText;     // lives, inside the wheel view
    Ref<Text> menuSpinText;       // "SPIN " + lives, on the main menu's wheel button

    static void describe(Schema<PrizeWheelView>& s);

    void onStart() override;
    void onFrame() override;

    void openWheel();
    void closeWheel();
    void spin();

private:
    void setWheelView(bool wheel);
    bool badLivesLogged_ = false;
};

// TestEvent: the prize wheel's payouts: each adds a fixed sum to "totalCash".
class PrizeWheelPayouts : public Behaviour {
public:
    // The result the player sees after a spin (all optional): the panel, the
    // amount won ("YOU WON 150" or "NO PRIZE") and the new balance ("CASH : 1650").
    Ref<SceneObject> resultPanel;
    Ref<Text> resultText;
    Ref<Text> balanceText;

    static void describe(Schema<PrizeWheelPayouts>& s);
    // Logs the payout's text and adds its cash (0: nothing) to "totalCash".
    // Each payout is an operation of its own, a row of the table in describe().
    static void pay(const char* logText, int cash);
    // Pays and shows the result panel.
    void payAndShow(const char* logText, int cash);
    // Closes the result panel.
    void closeResult();
};

// rewardedspin: arms the life reward ("fortunwheeelcoins" 10) and asks for the rewarded video.
class LifeVideoOffer : public Behaviour {
public:
    static void describe(Schema<LifeVideoOffer>& s);
    void watchLifeVideo();
};

// Consume_Add_Life: a rewarded video for one more life; shows the lives and the time to the next one.
class LifeVideoPanel : public Behaviour {
public:
    Ref<Text> livesText;
    Ref<Text> nextLifeText;
    bool startCleared = false;  // cleared before the first frame; nothing else reads it

    static void describe(Schema<LifeVideoPanel>& s);

    void onStart() override { startCleared = false; }
    void onFrame() override;

    void consumeLife();
    void addLife();
    void watchLifeVideo();
    void ignoreFullLives() {}
    void ignoreClose() {}
};

// totalCash: shows "CASH :" and the cash.
class CashLabel : public Behaviour {
public:
    Ref<Text> cashText;
    Ref<SceneObject> shopPanel;

    static void describe(Schema<CashLabel>& s);

    void onFrame() override;
    void openShopPanel();
    void closeShopPanel();
};

// totalCashEND: shows the cash as a plain number.
class CashNumberLabel : public Behaviour {
public:
    Ref<Text> cashText;

    static void describe(Schema<CashNumberLabel>& s);
    void onFrame() override;
};

// totalbonus: shows "Total Cash : " and the cash.
class CashTotalLabel : public Behaviour {
public:
    Ref<Text> cashText;

    static void describe(Schema<CashTotalLabel>& s);
    void onStart() override;
};

// LIFEALERT: fades its picture out each time it is enabled.
class LifeAlertFade : public Behaviour {
public:
    float fadeOutSpeed = 1.f;  // alpha lost per second of scaled time

    static void describe(Schema<LifeAlertFade>& s);

    void onStart() override;
    void onEnable() override;

private:
    Routine fade();
    Ref<Image> picture_;  // the picture on this object, looked up before the first frame
};

}  // namespace glb
