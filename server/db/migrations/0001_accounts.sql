-- Players, what they own, the ledger of every change to it, and sign-in tokens.
CREATE TABLE id_counters (
    name TEXT PRIMARY KEY,
    next_id BIGINT NOT NULL
);
INSERT INTO id_counters (name, next_id) VALUES ('player', 100001);

CREATE TABLE players (
    uid BIGINT PRIMARY KEY,
    social_type INTEGER NOT NULL,
    social_id TEXT NOT NULL,
    fb_uid TEXT NOT NULL DEFAULT '',
    nickname TEXT NOT NULL DEFAULT '',
    tier INTEGER NOT NULL DEFAULT 0,
    level INTEGER NOT NULL DEFAULT 1,
    coin BIGINT NOT NULL DEFAULT 0,
    score BIGINT NOT NULL DEFAULT 0,
    total_exp BIGINT NOT NULL DEFAULT 0,
    count_bingo BIGINT NOT NULL DEFAULT 0,
    count_game BIGINT NOT NULL DEFAULT 0,
    count_card BIGINT NOT NULL DEFAULT 0,
    count_mission BIGINT NOT NULL DEFAULT 0,
    pay_count BIGINT NOT NULL DEFAULT 0,
    pay_price DOUBLE PRECISION NOT NULL DEFAULT 0,
    ball BIGINT NOT NULL DEFAULT 0,
    first_pay_at BIGINT,
    last_pay_at BIGINT,
    last_access_at BIGINT NOT NULL,
    reg_at BIGINT NOT NULL,
    user_tier INTEGER NOT NULL DEFAULT 0,
    -- A guest is known by its device id, a social player by its account id.
    UNIQUE (social_type, social_id)
);

CREATE TABLE player_items (
    uid BIGINT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    item_idx INTEGER NOT NULL,
    count BIGINT NOT NULL,
    PRIMARY KEY (uid, item_idx)
);

-- Kept when a player is reset, so what was granted stays traceable.
CREATE TABLE ledger (
    uid BIGINT NOT NULL,
    asset TEXT NOT NULL,
    item_idx INTEGER NOT NULL,
    delta BIGINT NOT NULL,
    balance BIGINT NOT NULL,
    reason TEXT NOT NULL,
    at BIGINT NOT NULL
);
CREATE INDEX ledger_by_player ON ledger (uid);

CREATE INDEX players_by_access ON players (last_access_at, uid);

-- Only a keyed hash of each token is kept.
CREATE TABLE tokens (
    hash TEXT PRIMARY KEY,
    uid BIGINT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    expires_at BIGINT NOT NULL
);
CREATE INDEX tokens_by_player ON tokens (uid);
