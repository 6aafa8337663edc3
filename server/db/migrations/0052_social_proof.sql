-- A social account is signed in to by the proof its first sign-in brought, kept only as a
-- keyed hash; an account from before proofs takes the first proof it is signed in with.
ALTER TABLE players ADD COLUMN social_proof_hash TEXT;
