-- When a player's score last changed (unix milliseconds; 0: never), and the players removed:
-- each server takes in the ranking's changes since it last looked instead of reading it whole.
ALTER TABLE players ADD COLUMN rank_at BIGINT NOT NULL DEFAULT 0;
CREATE INDEX players_by_rank_at ON players (rank_at);

CREATE TABLE rank_removals (
    uid BIGINT PRIMARY KEY,
    at_ms BIGINT NOT NULL
);
CREATE INDEX rank_removals_by_time ON rank_removals (at_ms);
