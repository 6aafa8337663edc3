-- Play state: spec table versions, open matches, rank tiers, daily counters, daily bingo cards,
-- daily missions, puzzle pieces and the videos already rewarded.
CREATE TABLE spec_versions (
    table_name TEXT PRIMARY KEY,
    table_version INTEGER NOT NULL,
    content_hash TEXT NOT NULL,
    m_date TEXT NOT NULL
);

INSERT INTO id_counters (name, next_id) VALUES ('match', 1);

-- One open match per player: game_end takes it (deletes it), so a match is settled once.
CREATE TABLE open_matches (
    game_key BIGINT PRIMARY KEY,
    uid BIGINT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    card_count INTEGER NOT NULL,
    cards TEXT NOT NULL,
    stock TEXT NOT NULL,
    started_ms BIGINT NOT NULL  -- unix milliseconds: the tally check bounds calls by the duration
);
CREATE INDEX open_matches_by_player ON open_matches (uid);

-- The rank reward step and the best tier ever reached (a tier is rewarded the first time).
CREATE TABLE rank_progress (
    uid BIGINT PRIMARY KEY REFERENCES players (uid) ON DELETE CASCADE,
    reward_tier INTEGER NOT NULL,
    best_tier INTEGER NOT NULL
);
CREATE INDEX players_by_score ON players (score, uid);

-- Daily allowances used (free spin, video spin, each kind of video); day = days since 1970 UTC.
CREATE TABLE daily_counts (
    uid BIGINT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    day BIGINT NOT NULL,
    what TEXT NOT NULL,
    count BIGINT NOT NULL,
    PRIMARY KEY (uid, day, what)
);

-- Videos watched in all, for the lobby state.
CREATE TABLE video_totals (
    uid BIGINT PRIMARY KEY REFERENCES players (uid) ON DELETE CASCADE,
    total BIGINT NOT NULL
);

-- A video id is rewarded once.
CREATE TABLE rewarded_videos (
    uid BIGINT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    video_id TEXT NOT NULL,
    at BIGINT NOT NULL,
    PRIMARY KEY (uid, video_id)
);

-- Today's daily bingo card; a card of an earlier day is replaced on first use.
CREATE TABLE daily_bingo (
    uid BIGINT PRIMARY KEY REFERENCES players (uid) ON DELETE CASCADE,
    day BIGINT NOT NULL,
    card TEXT NOT NULL,
    lines INTEGER NOT NULL  -- lines completed on it, for the friends' ranking
);

CREATE TABLE daily_missions (
    uid BIGINT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    mid INTEGER NOT NULL,
    day BIGINT NOT NULL,
    value BIGINT NOT NULL,
    claimed INTEGER NOT NULL,
    PRIMARY KEY (uid, mid)
);

CREATE TABLE puzzle_pieces (
    uid BIGINT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    pid INTEGER NOT NULL,
    pieces TEXT NOT NULL,
    is_rewarded INTEGER NOT NULL,
    PRIMARY KEY (uid, pid)
);
