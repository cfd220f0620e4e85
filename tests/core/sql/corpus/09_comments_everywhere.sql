-- header comment
SELECT /* inline */ A.GEN04_NAME, -- driver name
       A.GEN04_LAST_NAME /* last
       name */
FROM GEN04_DRIVERS A // C-style line comment
WHERE A.GEN04_ACTIVE = 'Y' /* active only */
ORDER BY 1 -- trailing
