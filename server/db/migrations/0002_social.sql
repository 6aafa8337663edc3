-- Friendships (one row per direction), pending friend requests, ball requests by day, messages.
INSERT INTO id_counters (name, next_id) VALUES ('message', 1);

CREATE TABLE friends (
    uid BIGINT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    friend_uid BIGINT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    since BIGINT NOT NULL,
    PRIMARY KEY (uid, friend_uid)
);

CREATE TABLE friend_requests (
    from_uid BIGINT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    to_uid BIGINT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    at BIGINT NOT NULL,
    PRIMARY KEY (from_uid, to_uid)
);

-- day: days since 1970-01-01 UTC; a friend can be asked once a day.
CREATE TABLE ball_requests (
    from_uid BIGINT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    to_uid BIGINT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    day BIGINT NOT NULL,
    PRIMARY KEY (from_uid, to_uid, day)
);

CREATE TABLE messages (
    mid BIGINT PRIMARY KEY,
    receiver_uid BIGINT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    sender_uid BIGINT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    type INTEGER NOT NULL,
    message TEXT NOT NULL,
    at BIGINT NOT NULL
);
CREATE INDEX messages_by_receiver ON messages (receiver_uid);
